// Recolours an effect from one colour, while its highlights stay as white as they were authored.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace pimlet {

class ParticleEmitter;

class ParticleTint : public Component {
public:
    struct Entry {
        Ref<ParticleEmitter> System;
        float WhiteMin = 0; // 0 is the tint and 1 is white; each particle is somewhere between the two
        float WhiteMax = 0;
        float Alpha = 1;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void Apply(Color tint);

private:
    std::vector<Entry> m_entries;
};

} // namespace pimlet
