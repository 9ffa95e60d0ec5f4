// A replaceable description of the host process. The logging service takes its level from it.
#pragma once

#include <memory>

#include "transport/util/event.h"

namespace nerivo {

class IApplicationState {
public:
    virtual ~IApplicationState() = default;

    Event<void(bool isFocused)> FocusChanged;

    virtual bool IsQuitting() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Quit() = 0;
    virtual bool IsEditor() const = 0;
    virtual bool IsDevelopment() const = 0;
    virtual bool IsGuiBuild() const = 0;
    virtual bool IsHeadlessBuild() const = 0;
};

// The default: a process that a developer is watching. It is quitting once exit handlers have begun to run.
class IdeApplicationState : public IApplicationState {
public:
    IdeApplicationState();

    bool IsQuitting() const override;
    bool IsPlaying() const override { return !IsQuitting(); }
    void Quit() override;
    bool IsEditor() const override { return true; }
    bool IsDevelopment() const override { return false; }
    bool IsGuiBuild() const override { return false; }
    bool IsHeadlessBuild() const override { return false; }
};

// Holds the installed state and answers for it. Asking with none installed throws.
class ApplicationStateService {
public:
    static constexpr const char* ApplicationStateIsNullMessage =
        "[ApplicationState] is null. Use [ApplicationStateService] to set a service.";

    static void UseApplicationState(std::shared_ptr<IApplicationState> applicationState);
    static std::shared_ptr<IApplicationState> Installed();
    static Event<void(IApplicationState* previous, IApplicationState* next)>& ApplicationStateSet();

    static bool IsQuitting() { return Require()->IsQuitting(); }
    static bool IsPlaying() { return Require()->IsPlaying(); }
    static void Quit() { Require()->Quit(); }
    static bool IsEditor() { return Require()->IsEditor(); }
    static bool IsDevelopmentBuild() { return Require()->IsDevelopment(); }
    static bool IsGuiBuild() { return Require()->IsGuiBuild(); }
    static bool IsHeadlessBuild() { return Require()->IsHeadlessBuild(); }

private:
    static std::shared_ptr<IApplicationState> Require();
};

// The service's answers, and a focus event that follows whichever state is installed.
class ApplicationState : public ApplicationStateService {
public:
    static Event<void(bool isFocused)>& FocusChanged();
};

} // namespace nerivo
