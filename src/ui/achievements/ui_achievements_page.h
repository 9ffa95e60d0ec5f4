// A card for every achievement. The secret ones appear in a section of their own, once they are unlocked.
#pragma once

#include "engine/content/object_template.h"
#include "ui/pages/ui_page.h"

namespace pimlet {

class Button;
class Label;
class ScrollView;
class UIAchievementElement;
struct AchievementData;

class UIAchievementsPage : public UIPage {
public:
    void Describe(Fields& fields) override;
    void Initialize(PageId id) override;
    void Show() override;

    void OnClick_Close();

private:
    struct Card {
        Ref<UIAchievementElement> element;
        const AchievementData* data;
    };

    void OnUpdate() override;
    void RefreshCards(const std::vector<bool>& unlocked);
    void HighlightNew();
    void ScrollTo(const Widget& card);

    std::vector<ObjectTemplate> m_uiAchievementPrefabs; // from bronze to diamond
    Ref<ScrollView> m_scrollRect;
    Ref<SceneObject> m_gridLayoutGroup, m_secretSection, m_secretGridLayoutGroup;
    Ref<Label> m_countText;
    Ref<Button> m_closeButton, m_mobileCloseButton;
    float m_highlightDelay = 0.3f;
    float m_highlightStagger = 0.15f;
    float m_gamepadScrollSpeed = 1500;
    int m_textsVersion = -1; // of the language's texts on the cards

    std::vector<Card> m_cards;
};

} // namespace pimlet
