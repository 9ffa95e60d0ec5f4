/*
 * Restores the stored window size, mode and vsync, then sets the controls from the window and
 * saves each later change at once. The list of resolutions follows the window: it is rebuilt when
 * the tab is enabled and whenever the size differs from the one it was last built for. On a phone
 * Initialize hides the rows and restores nothing.
 */
#include "ui/settings/window_settings.h"

#include "core/mobile_manager.h"
#include "core/saves/save_utils.h"
#include "engine/canvas/controls/selector.h"
#include "engine/canvas/controls/switch.h"
#include "engine/content/fields.h"
#include "engine/platform/window.h"

namespace pimlet {
namespace {

// Both bounds are inclusive and limit which stored sizes are accepted.
constexpr IVec2 SMALLEST{640, 360}, LARGEST{16384, 16384};

} // namespace

void WindowSettings::Describe(Fields& fields) {
    fields.Required("resolutionDropdown", m_resolutionDropdown).Required("screenModeSelector", m_screenModeSelector);
    fields.Required("vsyncSwitch", m_vsyncSwitch);
}

void WindowSettings::Initialize() {
    if (MobileManager::IsMobilePlatform()) {
        for (SceneObject* control :
             {&m_resolutionDropdown->Object(), &m_screenModeSelector->Object(), &m_vsyncSwitch->Object()}) {
            // The parent is the whole row, so the title goes along with the control.
            control->Parent()->SetActive(false);
        }
        return;
    }
    ApplyStored();
    // The controls are read from the window after the stored values were applied, so they show
    // what took effect. They are connected last, so that filling them in saves nothing.
    m_screenModeSelector->SetIndex(static_cast<int>(Window::Mode()));
    m_vsyncSwitch->SetOn(Window::VSync());
    m_resolutionDropdown->Changed.Connect(this, &WindowSettings::SetResolution);
    m_screenModeSelector->Changed.Connect(this, &WindowSettings::SetScreenMode);
    m_vsyncSwitch->Changed.Connect(this, &WindowSettings::SetVSync);
}

void WindowSettings::ApplyStored() {
    const IVec2 size{SaveUtils::LoadOr(WIDTH_KEY, 0), SaveUtils::LoadOr(HEIGHT_KEY, 0)};
    // The size is unchanged by the clamp only if both sides are in range. A stored 800 × 300 is
    // dropped whole, not raised to 800 × 360, and the 0 × 0 of a missing save leaves the window as
    // it is.
    if (size == glm::clamp(size, SMALLEST, LARGEST)) Window::SetSize(size);
    const auto mode = static_cast<ScreenMode>(SaveUtils::LoadOr(SCREEN_MODE_KEY, static_cast<int>(Window::Mode())));
    // A number that names no mode is ignored.
    if (mode != Window::Mode() && !EnumName(mode).empty()) Window::SetMode(mode);
    Window::SetVSync(SaveUtils::LoadOr(VSYNC_KEY, Window::VSync()));
}

void WindowSettings::OnUpdate() {
    if (Window::Size() != m_listedFor && !MobileManager::IsMobilePlatform()) ListResolutions();
}

void WindowSettings::ListResolutions() {
    m_listedFor = Window::Size();
    m_resolutions = Window::Resolutions();
    // A window dragged to 1000 × 700 gets an entry of its own. The search below therefore finds
    // the current size, and its index is valid.
    if (std::ranges::count(m_resolutions, Window::Size()) == 0) m_resolutions.push_back(Window::Size());
    // Sorts by width and then by height, so 1280 × 720 comes before 1280 × 800. The titles are
    // made after this, to keep one index for both lists.
    std::ranges::sort(m_resolutions, {}, [](IVec2 size) { return std::pair(size.x, size.y); });

    std::vector<std::string> titles;
    for (IVec2 size : m_resolutions) titles.push_back(fmt::format("{} × {}", size.x, size.y));
    m_resolutionDropdown->SetItems(std::move(titles));
    m_resolutionDropdown->SetIndex(
        static_cast<int>(std::ranges::find(m_resolutions, Window::Size()) - m_resolutions.begin()));
}

void WindowSettings::SetResolution(int index) {
    Window::SetSize(m_resolutions[index]);
    SaveUtils::Save(WIDTH_KEY, m_resolutions[index].x);
    SaveUtils::Save(HEIGHT_KEY, m_resolutions[index].y);
}

void WindowSettings::SetScreenMode(int index) {
    // The selector's items must be in the order of ScreenMode, since the index is cast to it and
    // saved as it is.
    Window::SetMode(static_cast<ScreenMode>(index));
    SaveUtils::Save(SCREEN_MODE_KEY, index);
}

void WindowSettings::SetVSync(bool on) {
    Window::SetVSync(on);
    SaveUtils::Save(VSYNC_KEY, on);
}

} // namespace pimlet
