/*
 * Runs either one dialog or one decorating session, and polls it every frame. Requests to open
 * something are ignored unless both are absent. A dialog ends by returning an action and a session
 * by returning its ending, and both ways note the frame, which keeps the HUD from reacting to the
 * same key.
 */
#include "decorator/house_decorator.h"

#include "core/game_manager.h"
#include "decorator/dialogs/confirm_dialogs.h"
#include "decorator/dialogs/elevator_dialog.h"
#include "decorator/session/decorating_session.h"
#include "engine/base/clock.h"
#include "engine/base/process_wide.h"
#include "housing/buildings/apartment_elevator.h"
#include "housing/housing_manager.h"

namespace pimlet {
namespace {

ProcessWide<Ref<HouseDecorator>> s_instance;

} // namespace

// Defined here because the unique pointers need the complete types of the dialog and the session,
// which the header only declares.
HouseDecorator::HouseDecorator() = default;
HouseDecorator::~HouseDecorator() = default;

HouseDecorator* HouseDecorator::Instance() {
    return s_instance->Get();
}

bool HouseDecorator::IsActive() {
    return Instance() && Instance()->HasSession();
}

bool HouseDecorator::IsDialogOpen() {
    return Instance() && Instance()->HasDialog();
}

bool HouseDecorator::BlocksHudInput() {
    return Instance() && (!Instance()->IsIdle() || Instance()->m_closedFrame >= Clock::FrameCount());
}

void HouseDecorator::OnCreate() {
    *s_instance = this;
    IHouseDecorator::Register(*this);
}

void HouseDecorator::OnUpdate() {
    UpdateDialog();
    if (!m_session) return;
    if (const auto ending = m_session->Update()) End(*ending);
}

void HouseDecorator::OnDestroy() {
    End(SessionEnding::Discard);
    CloseDialog();
}

void HouseDecorator::Begin(int houseId) {
    if (!IsIdle() || !DecoratingSession::MayDecorate(houseId)) return;
    if (!HousingManager::Instance()->Local().IsLocalLayoutReady(houseId)) return;
    // The icons come before the session, which is handed them on construction.
    m_icons.RenderIcons();
    m_session = std::make_unique<DecoratingSession>(*this, houseId, m_icons);
}

void HouseDecorator::End(SessionEnding ending) {
    if (!m_session) return;
    // The member is emptied before Finish runs, so code called from there already sees no session,
    // and a nested End does nothing.
    std::exchange(m_session, nullptr)->Finish(ending);
    m_closedFrame = Clock::FrameCount();
}

void HouseDecorator::OpenClaimConfirm(int houseId) {
    if (IsIdle()) OpenDialog(std::make_unique<ClaimDialog>(Object(), houseId));
}

void HouseDecorator::OpenElevator(ApartmentElevator& from) {
    if (IsIdle() && from.Building()) OpenDialog(std::make_unique<ElevatorDialog>(Object(), from));
}

void HouseDecorator::OpenWebLinkConfirm(const WebLink& link, SceneObject* anchor, float maxDistance) {
    if (IsIdle() && !link.url.empty()) OpenDialog(std::make_unique<WebLinkDialog>(Object(), link, anchor, maxDistance));
}

void HouseDecorator::OpenDialog(std::unique_ptr<HousingDialog> dialog) {
    m_dialog = std::move(dialog);
    // The lock is registered under this object, and CloseDialog takes it back with the same key,
    // so the two must stay paired.
    if (GameManager::IsInstanced()) GameManager::Instance()->AddCursorLock(false, this);
}

// The answer is acted on last, because a ride locks the controls that closing hands back.
void HouseDecorator::UpdateDialog() {
    if (!m_dialog) return;
    const std::optional<HousingDialog::Action> answer = m_dialog->Update();
    if (!answer) return;
    CloseDialog();
    // The action is a local copy and outlives its dialog. The decorator is idle again by now, so
    // the action may open something new.
    if (*answer) (*answer)();
}

void HouseDecorator::CloseDialog() {
    if (!m_dialog) return;
    m_dialog.reset();
    m_closedFrame = Clock::FrameCount();
    if (GameManager::IsInstanced()) GameManager::Instance()->RemoveCursorLock(this);
}

} // namespace pimlet
