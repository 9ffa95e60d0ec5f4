#include "mail/ui/mail_view.h"

#include "mail/mail_service.h"
#include "mail/ui/ui_mail_page.h"

namespace pimlet {
namespace {

constexpr Vec2 INBOX_SIZE{1710, 960};
// On a screen held upright the inbox's list stands above the letter, and the panel has the room below for both.
constexpr float UPRIGHT_HEIGHT = 1560;
constexpr Vec2 LEAST_MARGINS{100, 80};

} // namespace

MailView::MailView(UIMailPage& page, std::string name) : m_page(page) {
    Image& panel = MailUiKit::Box(std::move(name), page, MailColors::Panel, MailUiKit::PANEL_RADIUS);
    panel.shadow = Shadow{.offset = {0, -10}, .blur = 36};
    MailUiKit::Column(panel, 24, {30, 30, 27, 30});
    m_panel = &panel.GetWidget().Place(Align::Center, {}, INBOX_SIZE);
    m_group = &panel.Object().Add<CanvasGroup>();
    panel.Object().SetActive(false);
}

void MailView::LayoutPanel() {
    const Vec2 page = PageSize();
    const Vec2 most = page.x < page.y ? Vec2(INBOX_SIZE.x, UPRIGHT_HEIGHT) : INBOX_SIZE;
    m_panel->size = glm::min(most, page - LEAST_MARGINS);
}

MailClient* MailView::Mail() {
    MailService* service = MailService::Instance();
    return service ? &service->Client() : nullptr;
}

} // namespace pimlet
