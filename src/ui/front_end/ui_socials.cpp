#include "ui/front_end/ui_socials.h"

#include "core/launch_options.h"
#include "engine/canvas/controls/button.h"
#include "engine/content/fields.h"
#include "engine/platform/desktop.h"

namespace pimlet {
namespace {

std::string SiteOf(std::string_view address) {
    for (std::string_view prefix : {"https://", "http://", "www."}) {
        if (address.starts_with(prefix)) address.remove_prefix(prefix.size());
    }
    return std::string(address.substr(0, address.find('/')));
}

} // namespace

void UISocials::Describe(Fields& fields) {
    fields.Required("button", m_button)("highlightScale", m_highlightScale);
}

void UISocials::OnCreate() {
    for (const std::string& address : LaunchOptions::Current().links.social) {
        if (address.empty()) continue;
        Button& button = *m_button.Instantiate(&Object()).Get<Button>();
        button.SetText(SiteOf(address));
        button.hoverScale = m_highlightScale;
        button.Clicked.Connect(this, [address] { Desktop::OpenLink(address); });
        m_buttons.emplace_back(&button);
    }
}

} // namespace pimlet
