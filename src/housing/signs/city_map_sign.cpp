/*
 * Fills in the map's address at creation and, when used, asks the player to confirm before it is
 * opened.
 */
#include "housing/signs/city_map_sign.h"

#include "core/launch_options.h"
#include "core/localization/l10n.h"
#include "engine/content/fields.h"
#include "housing/decorator_hooks.h"

namespace pimlet {
namespace {

// Drops the scheme and everything from the question mark on. Without a question mark, find returns
// npos and substr keeps the rest.
std::string HostAndPath(std::string_view url) {
    if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    return std::string(url.substr(0, url.find('?')));
}

} // namespace

void CityMapSign::Describe(Fields& fields) {
    fields("url", m_url)("displayUrl", m_displayUrl)("closeDistance", m_closeDistance)("promptAnchor", m_promptAnchor);
}

void CityMapSign::OnCreate() {
    if (m_url.empty()) m_url = LaunchOptions::Current().links.map;
    // Runs after the address is settled, because the text shown is derived from it.
    if (m_displayUrl.empty()) m_displayUrl = HostAndPath(m_url);
}

bool CityMapSign::CanInteract() const {
    return !m_url.empty() && IHouseDecorator::Idle();
}

void CityMapSign::Interact() {
    // Also ensures that Idle() is not null where it is used below.
    if (!CanInteract()) return;
    const WebLink link{m_url, L10n::Get(L10n::UI, "city_map.title"), L10n::Get(L10n::UI, "city_map.message"),
                       m_displayUrl};
    IHouseDecorator::Idle()->OpenWebLinkConfirm(link, &Object(), m_closeDistance);
}

std::string CityMapSign::InteractionPrompt() const {
    return L10n::Get(L10n::UI, "prompt.city_map");
}

} // namespace pimlet
