// One achievement's card, and the flourish with which it greets a player who has not seen it unlocked yet.
#pragma once

#include "core/achievement_id.h"
#include "engine/canvas/sprite.h"
#include "engine/content/object_template.h"
#include "engine/scene/component.h"
#include "engine/scene/tween.h"

namespace pimlet {

class Image;
class Label;

class UIAchievementElement : public Component {
public:
    // The achievements page passes only LOCKED or UNLOCKED; a locked secret stays out of sight
    // because the page deactivates its whole card.
    enum class State { HIDDEN, LOCKED, UNLOCKED };

    void Describe(Fields& fields) override;

    void Init(AchievementId id, Sprite icon, std::string title, std::string description);
    // The page calls this on every refresh, so that a change of language reaches cards that were
    // already set up by Init.
    void SetTexts(std::string title, std::string description);
    void SetState(State state);

    // The page gives later cards longer delays, so that several new ones play in turn.
    void PlayNewHighlight(float delay);
    void ClearNewHighlight();

    AchievementId Id = AchievementId::NONE;
    Sprite IconSprite;
    std::string Title, Description;

private:
    void OnDisable() override { ClearNewHighlight(); }

    // Call it only once m_highlightRoot is made, and with a name that exists beneath it, since
    // both are dereferenced.
    SceneObject& HighlightPart(std::string_view name) const { return *m_highlightRoot->FindDescendant(name); }
    void AddFlash(float start);
    void AddShine(float start);
    void AddRing(int number, float start);
    void AddBadge(float start);

    Ref<Image> m_iconImage, m_outline;
    Ref<Label> m_titleText, m_descriptionText;
    Ref<SceneObject> m_lockLayer;
    Sprite m_hiddenIconSprite;
    std::string m_hiddenDescription = "???";
    ObjectTemplate m_highlightTemplate;
    float m_popStrength = 0.07f;
    float m_flashAlpha = 0.45f;
    float m_ringGrowth = 22;

    Ref<SceneObject> m_highlightRoot; // made when it is first needed
    Tween m_highlightSequence, m_badgePulse;
};

} // namespace pimlet
