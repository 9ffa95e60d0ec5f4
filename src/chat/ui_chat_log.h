// The chat panel of the HUD. Every line goes into a scrolling log, shown while the chat is open, and for a while into
// an overlay, shown while it is closed. Lines are rich text: wrap in <noparse> whatever must show literally.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "chat/log/main_chat_log.h"
#include "chat/log/temp_chat_log.h"
#include "engine/scene/component.h"

namespace pimlet {

class CanvasGroup;
class Image;

class UIChatLog : public Component {
public:
    static constexpr std::string_view WARNING_COLOR = "#FFA8A0";
    static constexpr float TEMP_MAX_DURATION = TempChatLog::TEMP_MAX_DURATION;

    // Null until the HUD page has initialised it, and on a dedicated server.
    static UIChatLog* Instance();

    // AddCustomMessage, if there is a chat log.
    static void Post(std::string_view message, bool tempOnly = false, bool timed = false);

    void Describe(Fields& fields) override;
    void Initialize();

    // A notice of the game's own. `tempOnly` keeps it out of the log; `timed` puts the time before it when that is due.
    void AddCustomMessage(std::string_view message, bool tempOnly = false, bool timed = false);
    void AddMessage(const std::string& userName, std::string_view message, float displayDuration, bool isOwn);
    void AddActionMessage(const std::string& userName, std::string_view action, float displayDuration, bool isOwn);
    void AddAnnouncement(std::string_view message);

    // Opens the log. False when it is open already.
    bool TryFadeIn();
    void FadeOut();
    bool IsShown() const { return m_shown; }

    void RefreshLayout(bool scrollDown) { m_main.RefreshLayout(scrollDown); }
    void SetFontScale(float scale) { m_main.SetFontScale(scale); }

    Widget& Panel() const;
    // Where the newest lines show for a while, with the log closed.
    Widget& TempPanel() const;
    ScrollView& GetScrollView() const { return m_main.GetScrollView(); }

    // The font of the newest line, for the other texts that stand beside the chat. None before a line exists.
    std::optional<pimlet::Font> Font() const { return m_main.LastEntryFont(); }

    // The backing of the log and the input field. Null while the log is closed.
    Widget* Frame() const;

    // The lines as a reader sees them, oldest first.
    std::vector<std::string> Lines() const { return m_main.PlainLines(); }
    std::vector<std::string> TempLines() const { return m_temp.PlainLines(); }

    Signal<const std::string&> PlayerMessageAdded;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void AddLine(const std::string& text, float displayDuration);
    void AddTempLine(const std::string& text, float displayDuration);
    void TryAddTimeDivider();
    void UpdateFrame();

    MainChatLog m_main;
    TempChatLog m_temp;
    Ref<CanvasGroup> m_canvasGroup;
    Ref<SceneObject> m_tempPanel;
    Ref<Image> m_frame;
    Ref<Widget> m_frameInput;
    float m_framePadding = 8;
    float m_timeDividerMinInterval = 300;

    bool m_shown = false;
    double m_lastTimeDividerTime = -std::numeric_limits<double>::infinity();
};

} // namespace pimlet
