/*
 * Shows an achievement according to its state and plays a highlight over it. Texts and icon are
 * only stored at first; setting the state puts them on screen, so changed texts need the state set
 * again. The highlight is one sequence of overlapping parts, each inserted at its own time, under
 * a root that is created once and reused. When the sequence completes, a separate endless pulse
 * takes over the badge until the highlight is cleared.
 */
#include "ui/achievements/ui_achievement_element.h"

#include "core/localization/l10n.h"
#include "engine/canvas/canvas_fields.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/image.h"
#include "engine/canvas/label.h"
#include "ui/shapes/ui_procedural_sprites.h"
#include "ui/ui_manager.h"

namespace pimlet {
namespace {

constexpr int RING_COUNT = 2;
constexpr float RING_INTERVAL = 0.22f, GLOW_WHITENESS = 0.45f, SHINE_RUN_UP = 40;

// Moves each channel 45% of the way to white, so 0.2 becomes 0.56. Alpha 0 keeps the part
// invisible until its fade starts.
Color Glow(const Image& outline) {
    return Lerp(outline.color, Color::White(), GLOW_WHITENESS).WithAlpha(0);
}

} // namespace

void UIAchievementElement::Describe(Fields& fields) {
    fields.Required("iconImage", m_iconImage).Required("outline", m_outline).Required("lockLayer", m_lockLayer);
    fields.Required("titleText", m_titleText).Required("descriptionText", m_descriptionText);
    fields("hiddenIconSprite", m_hiddenIconSprite)("hiddenDescription", m_hiddenDescription);
    fields.Required("highlightTemplate", m_highlightTemplate);
    fields("popStrength", m_popStrength)("flashAlpha", m_flashAlpha)("ringGrowth", m_ringGrowth);
}

void UIAchievementElement::Init(AchievementId id, Sprite icon, std::string title, std::string description) {
    Id = id;
    IconSprite = std::move(icon);
    SetTexts(std::move(title), std::move(description));
    // Comes last because it reads the icon and texts stored above.
    SetState(State::LOCKED);
}

void UIAchievementElement::SetTexts(std::string title, std::string description) {
    Title = std::move(title);
    Description = std::move(description);
}

void UIAchievementElement::SetState(State state) {
    const bool hidden = state == State::HIDDEN;
    const std::string secret = L10n::Get(L10n::UI, "achievements.hidden", m_hiddenDescription);
    m_lockLayer->SetActive(state != State::UNLOCKED);
    m_iconImage->sprite = hidden ? m_hiddenIconSprite : IconSprite;
    m_titleText->SetText(hidden ? secret : Title);
    m_descriptionText->SetText(hidden ? secret : Description);
}

void UIAchievementElement::PlayNewHighlight(float delay) {
    // Ends a highlight that is still running, so that two sequences do not drive the same parts
    // and the punch starts from scale 1.
    ClearNewHighlight();
    if (!m_highlightRoot) m_highlightRoot = &m_highlightTemplate.Instantiate(&Object());
    // The root is active during the delay too, so the Add methods put their parts in the starting
    // pose right away, not when the sequence reaches them.
    m_highlightRoot->SetActive(true);

    m_highlightSequence = Tween::Sequence(this).Unscaled().AppendInterval(delay).AppendCall(&UIManager::PlayHoverSound);
    m_highlightSequence.Insert(delay, Tween::PunchScale(Object(), Vec3(m_popStrength), 0.45f, 6, 0.6f));
    AddFlash(delay);
    AddShine(delay + 0.05f);
    // The rings start at delay and delay + 0.22. The second takes 0.7, so it ends the sequence at
    // delay + 0.92, after all the other parts.
    for (int ring = 0; ring < RING_COUNT; ++ring) AddRing(ring, delay + RING_INTERVAL * static_cast<float>(ring));
    AddBadge(delay + 0.1f);
}

void UIAchievementElement::AddFlash(float start) {
    Image& flash = *HighlightPart("Flash").Get<Image>();
    flash.color = Glow(*m_outline);
    m_highlightSequence.Insert(start, CanvasTween::Fade(flash, m_flashAlpha, 0.08f));
    m_highlightSequence.Insert(start + 0.08f, CanvasTween::Fade(flash, 0, 0.5f));
}

void UIAchievementElement::AddShine(float start) {
    Image& shine = *HighlightPart("Shine").Get<Image>();
    shine.sprite = UIProceduralSprites::ShineBand();
    Widget& band = shine.GetWidget();
    // Half of both widths takes the band just clear of the element, and the run-up adds a margin.
    // Widths of 400 and 100 give 250 + 40, a run from -290 to 290.
    const float travel = (Widget::Of(Object()).Size().x + band.Size().x) / 2 + SHINE_RUN_UP;
    band.position.x = -travel;
    m_highlightSequence.Insert(start, CanvasTween::Move(band, {travel, 0}, 0.6f).With(Ease::InOutSine));
}

void UIAchievementElement::AddRing(int number, float start) {
    Image& ring = *HighlightPart(fmt::format("Ring{}", number)).Get<Image>();
    ring.color = Glow(*m_outline);
    // The parts are reused, and an earlier run leaves the ring at its full size.
    ring.GetWidget().size = {};
    m_highlightSequence.Insert(start, CanvasTween::Fade(ring, 0.9f, 0.05f));
    m_highlightSequence.Insert(start,
                               CanvasTween::Resize(ring.GetWidget(), Vec2(m_ringGrowth), 0.7f).With(Ease::OutCubic));
    m_highlightSequence.Insert(start + 0.05f, CanvasTween::Fade(ring, 0, 0.65f).With(Ease::InQuad));
}

void UIAchievementElement::AddBadge(float start) {
    SceneObject& badge = HighlightPart("NewBadge");
    badge.SetLocalScale(Vec3(0));
    m_highlightSequence.Insert(start, Tween::Scale(badge, Vec3(1), 0.35f).With(Ease::OutBack, 2.5f));
    m_highlightSequence.OnComplete([this] {
        // Looping forever, the pulse has its own handle, which ClearNewHighlight kills separately.
        // It swings between the scale of 1 just reached and 1.08.
        m_badgePulse = Tween::Scale(HighlightPart("NewBadge"), Vec3(1.08f), 0.6f)
                           .With(Ease::InOutSine)
                           .Loops(Tween::FOREVER, Tween::Loop::YoYo)
                           .Unscaled();
    });
}

void UIAchievementElement::ClearNewHighlight() {
    m_highlightSequence.Kill();
    m_badgePulse.Kill();
    // A punch killed halfway can leave the element at another scale.
    Object().SetLocalScale(Vec3(1));
    if (m_highlightRoot) m_highlightRoot->SetActive(false);
}

} // namespace pimlet
