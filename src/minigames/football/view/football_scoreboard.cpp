/*
 * Shows either the score or a flashing goal message, with m_goalUntil deciding which. ShowGoal
 * stores the new score and sets that time, and OnUpdate blinks the centre text until it passes,
 * then brings the score back through ShowScore. OnUpdate also sways the board and hides the texts
 * that face away from the camera.
 */
#include "minigames/football/view/football_scoreboard.h"

#include "core/localization/l10n.h"
#include "engine/base/clock.h"
#include "engine/canvas/label.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"

namespace pimlet {
namespace {

// Each blink lasts 0.25 seconds, of which the first 0.15 show the goal's colour and the rest
// white.
constexpr double BLINKS_PER_SECOND = 4, BLINK_SHARE = 0.6;

void Write(const std::vector<Ref<Label>>& labels, const std::string& text, Color color) {
    for (const Ref<Label>& label : labels) {
        label->SetText(text);
        label->color = color;
    }
}

std::string SideText(const std::string& name, int score) {
    return fmt::format("<size=32%>{}</size>\n{}", name, score);
}

} // namespace

void FootballScoreboard::Describe(Fields& fields) {
    fields("blueTexts", m_blueTexts)("redTexts", m_redTexts)("centerTexts", m_centerTexts);
    fields("goalDuration", m_goalDuration)("hoverAmplitude", m_hoverAmplitude)("hoverFrequency", m_hoverFrequency);
}

void FootballScoreboard::SetScore(int blue, int red) {
    m_blue = blue;
    m_red = red;
    ShowScore();
}

void FootballScoreboard::ShowGoal(const FootballGoal& goal) {
    // The score is stored now but first appears when the flash ends, since ShowScore writes
    // nothing until then.
    m_blue = goal.blue;
    m_red = goal.red;
    m_flashColor = goal.GetScoringColor();
    m_goalUntil = Clock::Time() + m_goalDuration;

    const std::string credit = goal.scorerName.empty() ? goal.GetScoringName() : goal.ScorerText();
    // A winning goal shows the final score in place of the scorer. For other goals, a scorer
    // without a name is replaced by the scoring side.
    const std::string detail = goal.win ? fmt::format("{} - {}", m_blue, m_red) : credit;
    Write(m_blueTexts, "", FootballSides::BLUE);
    Write(m_redTexts, "", FootballSides::RED);
    Write(m_centerTexts, fmt::format("{}\n<size=38%><color=#FFFFFF>{}</color></size>", goal.Title(), detail),
          m_flashColor);
}

void FootballScoreboard::OnCreate() {
    // The sway is added to this fixed position each frame; adding it to the current one would make
    // the board drift.
    m_basePosition = Object().LocalPosition();
}

void FootballScoreboard::OnStart() {
    ShowScore();
    L10n::LocaleChanged().Connect(this, &FootballScoreboard::ShowScore);
}

void FootballScoreboard::OnUpdate() {
    // HideFacesSeenFromBehind uses the main camera without checking it. While there is none, the
    // sway and the end of a goal message wait too.
    if (!Camera::Main()) return;
    const double time = Clock::Time();
    const auto sway = static_cast<float>(std::sin(TAU * m_hoverFrequency * time));
    Object().SetLocalPosition(m_basePosition + UP * m_hoverAmplitude * sway);
    HideFacesSeenFromBehind();

    if (!m_goalUntil) return;
    if (time >= *m_goalUntil) {
        // This must be cleared first, or ShowScore would return at once and leave the goal text
        // up.
        m_goalUntil.reset();
        return ShowScore();
    }
    const bool isLit = std::fmod(BLINKS_PER_SECOND * time, 1) < BLINK_SHARE;
    for (const Ref<Label>& label : m_centerTexts) label->color = isLit ? m_flashColor : Color::White();
}

void FootballScoreboard::ShowScore() {
    if (m_goalUntil) return;
    Write(m_blueTexts, SideText(FootballSides::BlueName(), m_blue), FootballSides::BLUE);
    Write(m_redTexts, SideText(FootballSides::RedName(), m_red), FootballSides::RED);
    Write(m_centerTexts, "\n<voffset=0.3em>-</voffset>", Color::White());
}

void FootballScoreboard::HideFacesSeenFromBehind() {
    const Vec3 eye = Camera::Main()->Object().Position();
    for (const auto* labels : {&m_blueTexts, &m_redTexts, &m_centerTexts}) {
        for (const Ref<Label>& label : *labels) {
            const SceneObject& face = label->Object();
            // A text is read from the side opposite its forward direction. With a face at the
            // origin pointing along +z, an eye at z = -5 gives a negative product and the label
            // shows.
            label->SetEnabled(glm::dot(face.Forward(), eye - face.Position()) < 0);
        }
    }
}

} // namespace pimlet
