// The decoration editor, and the host of the claim, elevator and web-link dialogs. One of these runs at a time.
#pragma once

#include "decorator/screen/furniture_icons.h"
#include "decorator/session/session_ending.h"
#include "engine/scene/component.h"
#include "housing/decorator_hooks.h"

#include <memory>

namespace pimlet {

class DecoratingSession;
class HousingDialog;

class HouseDecorator : public Component, public IHouseDecorator {
public:
    HouseDecorator();
    ~HouseDecorator() override;

    // Null on a dedicated server.
    static HouseDecorator* Instance();
    // A decorating session runs.
    static bool IsActive();
    static bool IsDialogOpen();
    // Either of those, and the rest of the frame in which one ended: the key that closed it is not the HUD's too.
    static bool BlocksHudInput();

    bool HasSession() const override { return m_session != nullptr; }
    bool HasDialog() const override { return m_dialog != nullptr; }

    // Null outside a session.
    const DecoratingSession* Session() const { return m_session.get(); }

    // Does nothing unless the player owns the house, stands in it, and has received its layout.
    void Begin(int houseId) override;
    void End(SessionEnding ending);
    void OpenClaimConfirm(int houseId) override;
    void OpenElevator(ApartmentElevator& from) override;
    void OpenWebLinkConfirm(const WebLink& link, SceneObject* anchor, float maxDistance) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    // After the InteractionManager, or the key that confirms a dialog would open it again.
    int StepOrder() const override { return 10; }

    bool IsIdle() const { return !HasSession() && !HasDialog(); }
    void OpenDialog(std::unique_ptr<HousingDialog> dialog);
    void UpdateDialog();
    void CloseDialog();

    std::unique_ptr<HousingDialog> m_dialog;
    std::unique_ptr<DecoratingSession> m_session;
    FurnitureIcons m_icons;
    int64_t m_closedFrame = -1;
};

} // namespace pimlet
