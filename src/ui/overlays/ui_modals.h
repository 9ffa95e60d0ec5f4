// The windows that tell the player why the connection ended, or that there is a newer version.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace pimlet {

class ModalWindow;
enum class DisconnectReason : uint8_t;

class UIModals : public Component {
public:
    struct Texts {
        std::string title;
        std::string description;
    };

    static Texts GetTexts(DisconnectReason reason, const std::string& detail);

    void Describe(Fields& fields) override;

    // Disconnect reasons and the update notice share one window, and what comes while it is open is dropped.
    void OpenDisconnected(DisconnectReason reason, const std::string& detail);
    void OpenUpdateAvailable(const std::string& latestVersion);
    void OpenServerOffline();
    bool IsDisconnectedOpen() const;

    void BringToFront();

private:
    void OnUpdate() override;
    void OpenGeneral(Texts texts);

    Ref<ModalWindow> m_disconnectedWindow;
    Ref<ModalWindow> m_serverOfflineWindow;
    bool m_holdsCursor = false;
};

} // namespace pimlet
