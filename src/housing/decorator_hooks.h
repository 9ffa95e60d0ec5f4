// What deeds, elevators and signs ask of the decoration editor, which also hosts their dialogs.
#pragma once

#include <string>

namespace pimlet {

class ApartmentElevator;
class Component;
class SceneObject;

struct WebLink {
    std::string url;
    std::string title;
    std::string message;
    std::string displayUrl;
};

class IHouseDecorator {
public:
    // The component implements this interface, and serves until it is destroyed.
    static void Register(Component& decorator);
    // The decorator, if there is one and it has neither a session nor a dialog open.
    static IHouseDecorator* Idle();
    // While a session runs, the room on display is the editor's: what the server sends is only stored.
    static bool IsDecorating();

    virtual bool HasSession() const = 0;
    virtual bool HasDialog() const = 0;

    virtual void Begin(int houseId) = 0;
    virtual void OpenClaimConfirm(int houseId) = 0;
    virtual void OpenElevator(ApartmentElevator& from) = 0;
    // The dialog closes when the player is farther than that from the anchor.
    virtual void OpenWebLinkConfirm(const WebLink& link, SceneObject* anchor, float maxDistance) = 0;

protected:
    ~IHouseDecorator() = default;
};

} // namespace pimlet
