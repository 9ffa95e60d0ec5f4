// The display of a mini-game's scoreboard: a near view with texts, and a far view in which coloured blocks stand for
// them. A setter does nothing for a view that is not showing, so the presenter fills it again when the detail changes.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "minigames/scoreboard/board_colors.h"

namespace pimlet {

class Graphic;
class Image;
class Label;

class MiniGameBoardView : public Component {
public:
    enum class Lod : uint8_t { Hidden, Far, Near };
    using StateTone = BoardTone;
    using RowKind = BoardRowKind;
    using ValueTint = BoardValueTint;

    static constexpr int MaxRows = 20;

    void Describe(Fields& fields) override;

    void SetLod(Lod lod);
    Lod CurrentLod() const { return m_lod; }
    bool IsShown() const { return m_lod != Lod::Hidden; }

    void SetState(StateTone tone, const std::string& label);

    void SetHeroLabel(const std::string& text);
    void SetHeroSub(const std::string& text);
    // A fitted value shrinks from that size until the card holds it.
    void SetHeroValueStyle(float size, ValueTint tint, bool fit);
    void SetHeroValueText(const std::string& text);
    void SetHeroValueNumber(int number);
    void SetHeroValueFraction(int numerator, int denominator);
    void PunchHero();

    // A timer is the one thing that stays readable from afar.
    void SetFarTimerText(const std::string& text);
    void SetFarTimerNumber(int number);
    void ClearFarTimer();

    void SetRosterTitle(const std::string& text);
    void SetRosterCount(int count, int capacity);
    void SetRow(int index, RowKind kind, int number, const std::string& playerName, bool isLocal);
    void HideRowsFrom(int index);

private:
    struct Row {
        Ref<SceneObject> root;
        Ref<Label> rank, name;
    };
    struct FarRow {
        Ref<SceneObject> root;
        Ref<Image> dot, bar;
    };

    void OnCreate() override;
    void GatherRows();
    void SetNearText(Label& label, const std::string& text) const;
    void SetFarTimer(const std::string& text, float size);
    void SetFarRow(FarRow& row, RowKind kind, int number, const std::string& playerName, bool isLocal) const;
    Routine Punch();

    Ref<SceneObject> m_visuals;
    Ref<Image> m_pillImage, m_heroCard;
    Ref<Label> m_pillText, m_heroLabel, m_heroValue, m_heroSub, m_rosterTitle, m_rosterCount;
    Ref<SceneObject> m_roster; // each child is a row, with a Rank and a Name

    Ref<SceneObject> m_far;
    Ref<Image> m_farPill, m_farHeroCard, m_farPillLabel, m_farHeroValue;
    Ref<Label> m_farTimer;
    Ref<SceneObject> m_farRoster; // each child is a row, with a Dot and a Bar

    std::vector<Ref<Graphic>> m_accentGraphics;
    BoardColors m_colors;
    float m_heroValueMinSize = 28;
    float m_heroValueFitMargin = 24;
    float m_punchDuration = 0.3f;
    float m_punchAmount = 0.3f;
    float m_rankWidth = 34;
    float m_farTimerTextSize = 120;
    float m_farTimerNumberSize = 170;
    float m_farBarMinWidth = 40;
    float m_farBarMaxWidth = 150;

    std::vector<Row> m_rows;
    std::vector<FarRow> m_farRows;
    Lod m_lod = Lod::Hidden;
    RoutineHandle m_punch;
};

} // namespace pimlet
