// The sound output that a build for the browser would ask for. Other builds only carry the values.
#pragma once

#include "engine/content/fields.h"

namespace pimlet {

class WebAudioCallbackHandler : public Component {
public:
    void Describe(Fields& fields) override {
        fields("sampleRate", m_sampleRate)("bufferLength", m_bufferLength)("bufferCount", m_bufferCount);
    }

private:
    int m_sampleRate = 36;
    int m_bufferLength = 2048;
    int m_bufferCount = 4;
};

} // namespace pimlet
