// Makes the version's badge a button that checks for an update, where the deployment has a manifest to ask.
#pragma once

#include "engine/base/color.h"
#include "engine/canvas/events/pointer_target.h"
#include "ui/update/windows_game_updater.h"

namespace pimlet {

class Image;
class Label;

class UIVersionUpdateCheck : public PointerTarget {
public:
    static bool CanCheck() { return !WindowsGameUpdater::LatestJsonUrl().empty(); }

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

    void Check();
    void OnResult(WindowsGameUpdater::CheckResult result, const std::string& latestVersion);
    void Refresh();
    Routine Float(std::string text);

    Ref<Image> m_background;
    Ref<Label> m_text, m_floatingText;

    Color m_backgroundColor, m_textColor;
    bool m_hovered = false, m_pressed = false;
    float m_highlight = 0, m_press = 0;
    RoutineHandle m_floatRoutine;
};

} // namespace pimlet
