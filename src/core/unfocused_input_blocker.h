// Turns gamepads off while the window has no focus, since they would otherwise steer two games at once.
#pragma once

namespace pimlet {

class UnfocusedInputBlocker {
public:
    static void OnAppFocusChanged(bool focused);
    static void OnInputSystemReady();
    static bool IsBlocking();
};

} // namespace pimlet
