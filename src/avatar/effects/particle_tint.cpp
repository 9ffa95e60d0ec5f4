/*
 * Gives each listed emitter a pair of colours, both mixed from the same tint and white.
 */
#include "avatar/effects/particle_tint.h"

#include "engine/content/fields.h"
#include "engine/render/particle_emitter.h"

namespace pimlet {

void ParticleTint::Entry::Describe(Fields& fields) {
    fields("system", System)("whiteMin", WhiteMin)("whiteMax", WhiteMax)("alpha", Alpha);
}

void ParticleTint::Describe(Fields& fields) {
    fields("entries", m_entries);
}

void ParticleTint::Apply(Color tint) {
    for (const Entry& entry : m_entries) {
        if (!entry.System) continue;
        // Shares of 0.2 and 0.6 give colours 20% and 60% of the way to white. The entry's alpha
        // replaces the tint's own.
        const auto whitened = [&](float share) { return Lerp(tint, Color::White(), share).WithAlpha(entry.Alpha); };
        entry.System->style.colors = {whitened(entry.WhiteMin), whitened(entry.WhiteMax)};
    }
}

} // namespace pimlet
