/*
 * Passes clipboard, locale, hardware and link requests to SDL. With the offscreen driver, or
 * before SDL has any video driver, the clipboard is a string inside the process and links are only
 * logged.
 */
#include "engine/platform/desktop.h"

#include <SDL.h>

#include <string_view>

#include "engine/base/log.h"
#include "engine/base/process_wide.h"

namespace pimlet::Desktop {
namespace {

ProcessWide<std::string> s_privateClipboard;

bool HasDesktop() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen";
}

} // namespace

std::string ClipboardText() {
    if (!HasDesktop()) return *s_privateClipboard;
    // SDL hands over memory that the caller must free, so the text is copied first; null becomes
    // an empty string.
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void SetClipboardText(const std::string& text) {
    if (HasDesktop()) {
        SDL_SetClipboardText(text.c_str());
    } else {
        *s_privateClipboard = text;
    }
}

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> codes;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    // The list ends at an entry without a language, and is itself null if SDL knows no locales.
    // The result is then empty.
    for (const SDL_Locale* locale = locales; locale && locale->language; ++locale) {
        std::string& code = codes.emplace_back(locale->language);
        if (locale->country) code.append("-").append(locale->country);
    }
    SDL_free(locales);
    return codes;
}

int MemoryMb() {
    return SDL_GetSystemRAM();
}

int ProcessorCount() {
    return SDL_GetCPUCount();
}

bool OpenLink(const std::string& address) {
    // The desktop would just as well open a file or start a program.
    if (!address.starts_with("https://") && !address.starts_with("http://")) {
        Log::Warning("[Desktop] Not a web address: {}", address);
        return false;
    }
    Log::Info("[Desktop] Opening {}", address);
    // Without a desktop a well-formed address counts as opened, though nothing happens.
    return !HasDesktop() || SDL_OpenURL(address.c_str()) == 0;
}

} // namespace pimlet::Desktop
