// The decoration editor, and the host of the claim, elevator and web-link dialogs. One of these runs at a time.
#pragma once

#include "engine/scene/component.h"
#include "housing/decorator_hooks.h"

#include <memory>

namespace pimlet {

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

    bool HasSession() const override { return false; }
    bool HasDialog() const override { return m_dialog != nullptr; }

    void Begin(int) override {}
    void OpenClaimConfirm(int houseId) override;
    void OpenElevator(ApartmentElevator& from) override;
    void OpenWebLinkConfirm(const WebLink& link, SceneObject* anchor, float maxDistance) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override { CloseDialog(); }
    // After the InteractionManager, or the key that confirms a dialog would open it again.
    int StepOrder() const override { return 10; }

    bool IsIdle() const { return !HasSession() && !HasDialog(); }
    void OpenDialog(std::unique_ptr<HousingDialog> dialog);
    void UpdateDialog();
    void CloseDialog();

    std::unique_ptr<HousingDialog> m_dialog;
    int64_t m_closedFrame = -1;
};

} // namespace pimlet
