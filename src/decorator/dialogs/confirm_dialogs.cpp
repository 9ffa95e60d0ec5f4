/*
 * Builds the panels that ask the player to confirm claiming a house or opening a web link.
 * ConfirmDialog lays out the panel and keeps one action, which its button and the confirm input
 * both reach through Answer; the other button and the cancel input go to Cancel. The derived
 * dialogs supply the texts, the action and StillApplies, which says whether the question still
 * makes sense.
 */
#include "decorator/dialogs/confirm_dialogs.h"

#include "core/localization/l10n.h"
#include "decorator/kit/decorator_kit.h"
#include "engine/base/application.h"
#include "engine/canvas/text/rich_text.h"
#include "engine/platform/desktop.h"
#include "housing/decorator_hooks.h"
#include "housing/housing_manager.h"
#include "ui/ui_gamepad.h"

namespace pimlet {
namespace {

constexpr float CLAIM_PANEL_WIDTH = 820;
constexpr float CLAIM_BUTTON_HEIGHT = 72;

// The key "e" gives "<sprite name=e> " before the label. With a gamepad or on mobile the label
// stands alone, as there is no such key to press.
std::string WithKey(std::string_view key, const std::string& label) {
    if (UIGamepad::IsActive() || Application::IsMobile()) return label;
    return fmt::format("<sprite name={}> {}", key, label);
}

// The manager is looked up when the player confirms, not when the dialog opens; if it is gone by
// then, nothing is requested.
void RequestClaim(int houseId) {
    if (HousingManager* housing = HousingManager::Instance()) housing->RequestClaim(houseId);
}

} // namespace

ConfirmDialog::ConfirmDialog(SceneObject& host, std::string canvasName, const Question& question, Action onConfirm)
    : HousingDialog(host, std::move(canvasName), 0.45f), m_onConfirm(std::move(onConfirm)) {
    SceneObject& panel = AddPlate("Panel", CLAIM_PANEL_WIDTH, {40, 40, 34, 34}, 18);
    AddTitle(panel, question.title, 40);
    DecoratorKit::CreateText(panel, "Message", 28, Align::Center, question.message).color.a = 0.85f;
    // A claim sets no url, so its panel has no such line.
    if (!question.url.empty()) {
        Label& url = DecoratorKit::CreateText(panel, "Url", 30, Align::Center, RichText::Literal(question.url));
        url.style.bold = true;
        url.color = DecoratorColors::AccentColor;
    }
    AddButtons(panel, question.confirmLabel);
}

void ConfirmDialog::AddButtons(SceneObject& panel, const std::string& confirmLabel) {
    Widget& buttons = Widget::Create(panel, "Buttons");
    buttons.preferredSize.y = CLAIM_BUTTON_HEIGHT;
    StackLayout& row = StackLayout::AddRow(buttons.Object(), 20);
    row.expandWidth = row.expandHeight = true;

    const auto add = [&](std::string label, ButtonStyle style, Action onClick) {
        Image& button = DecoratorKit::CreateButton(buttons.Object(), std::move(label), style, std::move(onClick));
        button.Object().GetInChildren<Label>()->style.size = 30;
    };
    add(WithKey("e", confirmLabel), ButtonStyle::Primary, [this] { Answer(m_onConfirm); });
    add(WithKey("esc", L10n::Get(L10n::UI, "housing.decorate.cancel")), ButtonStyle::Normal, [this] { Cancel(); });
}

void ConfirmDialog::ReadInput() {
    // Confirming wins when both are pressed in the same frame.
    if (IsConfirmPressed()) {
        Answer(m_onConfirm);
    } else if (IsCancelPressed()) {
        Cancel();
    }
}

ClaimDialog::ClaimDialog(SceneObject& host, int houseId)
    : ConfirmDialog(host, "HouseClaimUI",
                    {.title = L10n::Get(L10n::UI, "housing.claim.title"),
                     .message = L10n::Get(L10n::UI, "housing.claim.message"),
                     .confirmLabel = L10n::Get(L10n::UI, "housing.claim.yes")},
                    [houseId] { RequestClaim(houseId); }),
      m_houseId(houseId) {}

// The house can be taken, or the player's local house change, while the question is open. The
// position plays no part here.
bool ClaimDialog::StillApplies(Vec3) const {
    const HousingManager* housing = HousingManager::Instance();
    if (!housing || housing->Local().LocalHouseId() != m_houseId) return false;
    const HouseSummary* summary = housing->TryGetSummary(m_houseId);
    return summary && summary->IsFree();
}

// The panel shows displayUrl, while confirming opens url. The action holds its own copy of url,
// because link is only a reference and the dialog outlives this call.
WebLinkDialog::WebLinkDialog(SceneObject& host, const WebLink& link, SceneObject* anchor, float maxDistance)
    : ConfirmDialog(host, "WebLinkUI", {link.title, link.message, link.displayUrl, L10n::Get(L10n::UI, "weblink.open")},
                    [url = link.url] { Desktop::OpenLink(url); }),
      m_anchor(anchor),
      m_maxDistance(maxDistance) {}

bool WebLinkDialog::StillApplies(Vec3 avatarPosition) const {
    // Without an anchor, distance does not matter.
    return !m_anchor || glm::distance(avatarPosition, m_anchor->Position()) <= m_maxDistance;
}

} // namespace pimlet
