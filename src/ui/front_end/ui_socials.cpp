#include "ui/front_end/ui_socials.h"

#include "core/launch_options.h"
#include "engine/base/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/content/fields.h"
#include "engine/platform/desktop.h"

namespace pimlet {
namespace {

// What a button holds beside its icon, in UTF-16 units.
constexpr int MAX_LABEL_LENGTH = 16;

// The site's name, without the ending of a long one, and shortened where it is longer still.
std::string SiteOf(std::string_view address) {
    for (std::string_view prefix : {"https://", "http://", "www."}) {
        if (address.starts_with(prefix)) address.remove_prefix(prefix.size());
    }
    std::string_view site = address.substr(0, address.find('/'));
    if (Utf16Length(site) > MAX_LABEL_LENGTH && site.rfind('.') != site.npos) site = site.substr(0, site.rfind('.'));
    return ShortenUtf16(site, MAX_LABEL_LENGTH);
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
