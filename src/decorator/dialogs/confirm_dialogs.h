// The two yes-or-no dialogs: claiming a house, and opening a web page.
#pragma once

#include "decorator/dialogs/housing_dialog.h"

namespace pimlet {

struct WebLink;

class ConfirmDialog : public HousingDialog {
protected:
    struct Question {
        std::string title;
        std::string message;
        std::string url; // shown under the message, when there is one
        std::string confirmLabel;
    };

    ConfirmDialog(SceneObject& host, std::string canvasName, const Question& question, Action onConfirm);

private:
    void AddButtons(SceneObject& panel, const std::string& confirmLabel);
    void ReadInput() override;

    Action m_onConfirm;
};

// Closes by itself when the player leaves the house, or somebody else is quicker.
class ClaimDialog final : public ConfirmDialog {
public:
    ClaimDialog(SceneObject& host, int houseId);

private:
    bool StillApplies(Vec3 avatarPosition) const override;

    int m_houseId;
};

class WebLinkDialog final : public ConfirmDialog {
public:
    WebLinkDialog(SceneObject& host, const WebLink& link, SceneObject* anchor, float maxDistance);

private:
    bool StillApplies(Vec3 avatarPosition) const override;

    Ref<SceneObject> m_anchor;
    float m_maxDistance;
};

} // namespace pimlet
