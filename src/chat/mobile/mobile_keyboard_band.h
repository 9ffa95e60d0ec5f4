// Tells which band of the screen a soft keyboard leaves free.
#pragma once

#include <functional>

namespace pimlet {

class MobileKeyboardBand {
public:
    // For a keyboard that shows but will not say how high it is.
    static constexpr float FALLBACK_KEYBOARD_HEIGHT = 0.66f;

    // As shares of the screen's height, from its bottom.
    struct Band {
        float bottom = 0;
        float top = 1;
    };

    // What a platform can tell of its keyboard. A desktop supplies none of it.
    struct Platform {
        // The share of the screen that is covered. It throws when it cannot tell.
        std::function<float()> measure;
        std::function<bool()> isVisible;
        std::function<float()> reportedPixels;
    };

    static void SetPlatform(Platform platform);
    static Band Get(bool keyboardExpected);
};

} // namespace pimlet
