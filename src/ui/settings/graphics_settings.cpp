/*
 * Connects the rows of the graphics tab to the application, the renderer and the save file.
 * Initialize gives the selectors their items, then takes each one through the same steps: set the
 * saved index, apply it and only then listen for changes. A later choice goes through the same
 * setters as the saved one. Saving waits for OnDisable, which writes the selectors' indices.
 */
#include "ui/settings/graphics_settings.h"

#include "core/localization/l10n.h"
#include "core/mobile_manager.h"
#include "core/saves/save_utils.h"
#include "engine/base/application.h"
#include "engine/canvas/controls/selector.h"
#include "engine/canvas/controls/switch.h"
#include "engine/content/fields.h"
#include "engine/net/network_manager.h"
#include "engine/platform/desktop.h"
#include "engine/platform/window.h"
#include "engine/render/render_settings.h"
#include "ui/settings/comfort_settings.h"
#include "ui/settings/graphics_quality.h"
#include "ui/settings/window_settings.h"

namespace pimlet {
namespace {

std::string Title(std::string_view key) {
    return L10n::Get(L10n::UI, key);
}

} // namespace

// All three conditions must hold for 60. A phone with 6000 MB, 8 cores and 60 Hz gets 60, and the
// same phone with 4000 MB gets 30. The bound of 59 admits a display that reports 59.94 Hz.
int GraphicsSettings::DefaultPhoneFramerate(int memoryMb, int cores, double refreshRate) {
    return memoryMb >= ANDROID_60FPS_MIN_MEMORY_MB && cores >= ANDROID_60FPS_MIN_CORES && refreshRate >= 59 ? 60 : 30;
}

void GraphicsSettings::Describe(Fields& fields) {
    fields("defaultFramerateIndex", m_defaultFramerateIndex)("framerateValues", m_framerateValues);
    fields("androidFramerateValues", m_androidFramerateValues).Required("windowSettings", m_windowSettings);
    fields.Required("framerateSelector", m_framerateSelector)
        .Required("textureQualitySelector", m_textureQualitySelector);
    fields.Required("antialiasingSelector", m_antialiasingSelector)
        .Required("reduceFlashingSwitch", m_reduceFlashingSwitch);
}

void GraphicsSettings::Initialize() {
    m_windowSettings->Initialize();
    // Comes before the indices are set, because each of them picks one of these items.
    RetitleItems();
    L10n::LocaleChanged().Connect(this, &GraphicsSettings::RetitleItems);

    m_framerateSelector->SetIndex(SaveUtils::LoadOr(FRAMERATE_INDEX_KEY, DefaultFramerateIndex()));
    // Reads the index back from the selector, so that the rate applied is the one the row shows.
    SetFramerate(m_framerateSelector->Index());
    m_framerateSelector->Changed.Connect(this, &GraphicsSettings::SetFramerate);
    KeepFramerateAcrossConnections();

    GraphicsQuality::Apply();
    m_textureQualitySelector->SetIndex(static_cast<int>(GraphicsQuality::Level()));
    m_textureQualitySelector->Changed.Connect(this, &GraphicsSettings::SetTextureQuality);

    const int antialiasing = SaveUtils::LoadOr(ANTIALIASING_KEY, 0);
    // A saved index outside 1 to 3 means one sample, so the row shows its first item. A saved 5
    // therefore reads as disabled, which is also what SetAntialiasing makes of it.
    m_antialiasingSelector->SetIndex(GetAntialiasingValue(antialiasing) > 1 ? antialiasing : 0);
    SetAntialiasing(antialiasing);
    m_antialiasingSelector->Changed.Connect(this, &GraphicsSettings::SetAntialiasing);

    m_reduceFlashingSwitch->SetOn(ComfortSettings::ReduceFlashing());
    m_reduceFlashingSwitch->Changed.Connect(this, &ComfortSettings::SetReduceFlashing);
}

// Starting or stopping a server sets the frame rate to its own.
void GraphicsSettings::KeepFramerateAcrossConnections() {
    NetworkManager* network = NetworkManager::Instance();
    if (!network) return;
    // The member is read when the state changes, not when the handler is connected, so a rate
    // chosen later is the one put back.
    const auto restore = [this](LocalConnectionState) { Application::SetTargetFrameRate(m_targetFramerate); };
    network->Client().OnConnectionState.Connect(this, restore);
    network->Server().OnConnectionState.Connect(this, restore);
}

void GraphicsSettings::OnDisable() {
    // What is saved is a position in the list, not a rate. With the default lists, 2 means 60 on a
    // desktop and 120 on a phone, so reordering a list changes what old saves mean.
    SaveUtils::Save(FRAMERATE_INDEX_KEY, m_framerateSelector->Index());
    SaveUtils::Save(GraphicsQuality::SAVE_KEY, m_textureQualitySelector->Index());
    SaveUtils::Save(ANTIALIASING_KEY, m_antialiasingSelector->Index());
}

Switch* GraphicsSettings::SwitchTemplate() const {
    return m_reduceFlashingSwitch.Get();
}

std::span<const int> GraphicsSettings::FramerateValues() const {
    // Both branches name members, so the span views the vector itself and not a temporary copy.
    return MobileManager::IsMobilePlatform() ? m_androidFramerateValues : m_framerateValues;
}

int GraphicsSettings::DefaultFramerateIndex() const {
    if (!MobileManager::IsMobilePlatform()) return m_defaultFramerateIndex;
    const int wanted = DefaultPhoneFramerate(Desktop::MemoryMb(), Desktop::ProcessorCount(), Window::RefreshRate());
    const auto values = FramerateValues();
    const auto found = std::ranges::find(values, wanted);
    // With the default phone list, a wanted 60 is found at index 1 and 30 at index 0. If the list
    // lacks the wanted rate, the configured index is used.
    return found == values.end() ? m_defaultFramerateIndex : static_cast<int>(found - values.begin());
}

// Runs again at each change of language. The items must keep the order of FramerateValues, of the
// quality enum and of GetAntialiasingValue, since the setters get nothing but an index.
void GraphicsSettings::RetitleItems() {
    std::vector<std::string> framerates;
    for (int value : FramerateValues())
        framerates.push_back(value > 0 ? std::to_string(value) : Title("settings.unlimited"));
    m_framerateSelector->SetItems(std::move(framerates));
    m_textureQualitySelector->SetItems({Title("settings.low"), Title("settings.medium"), Title("settings.high")});
    m_antialiasingSelector->SetItems({Title("settings.disabled"), "2x MSAA", "4x MSAA", "8x MSAA"});
}

void GraphicsSettings::SetFramerate(int index) {
    // The index must lie within the list. It comes from the selector, whose items were built from
    // this same list.
    m_targetFramerate = FramerateValues()[index];
    Application::SetTargetFrameRate(m_targetFramerate);
}

void GraphicsSettings::SetTextureQuality(int index) {
    GraphicsQuality::SetLevel(static_cast<GraphicsQualityLevel>(index));
}

void GraphicsSettings::SetAntialiasing(int index) {
    RenderSettings::Current().samples = GetAntialiasingValue(index);
}

} // namespace pimlet
