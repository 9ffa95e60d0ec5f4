#include "avatar/world/interaction/interaction_prompt.h"

#include "avatar/networked_pimlet.h"
#include "core/game_manager.h"
#include "engine/base/application.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace pimlet {
namespace {

constexpr float OVER_PLAYER = 2.6f;
// Nearer than this, the prompt shrinks so that it takes no more of the screen.
constexpr float FULL_SIZE_DISTANCE = 6;
// Where it goes, in the camera's space, when its own place cannot be seen: clear of the player's name.
constexpr Vec3 BEFORE_CAMERA{0, 0.5f, 2};

bool IsInView(const Camera& camera, Vec3 position) {
    const Vec3 spot = camera.WorldToViewport(position);
    return spot.z > 0 && spot.x > 0 && spot.x < 1 && spot.y > 0 && spot.y < 1;
}

// Prompts are written with the keyboard's key.
std::string WithGlyphInHand(const std::string& text) {
    constexpr std::string_view KEY = "<sprite name=E>";
    if (Application::IsMobile()) return ReplaceAll(text, KEY, "<sprite name=touch_app> ");
    if (Input::LastActiveController() == ControllerType::Joystick) return ReplaceAll(text, KEY, "<sprite name=pad_x>");
    return text;
}

} // namespace

void InteractionPromptAnchor::Describe(Fields& fields) {
    fields("overrideSize", m_overrideSize)("fontSize", m_fontSize)("alignment", m_alignment);
}

void InteractionPromptAnchor::ApplyTo(Label& label) const {
    if (const Widget* own = Object().Get<Widget>(); own && m_overrideSize) {
        label.GetWidget().size = own->size;
        label.GetWidget().fitWidth = label.GetWidget().fitHeight = false;
    }
    if (m_fontSize) {
        label.style.size = *m_fontSize;
        label.style.minSize = 0;
    }
    label.style.align = m_alignment.value_or(label.style.align);
}

void InteractionPrompt::Describe(Fields& fields) {
    fields("label", m_label)("renderers", m_renderers)("localOffset", m_localOffset);
}

void InteractionPrompt::OnCreate() {
    if (!m_label) m_label = Object().GetInChildren<Label>(Inactive::Include);
    const Widget& widget = m_label->GetWidget();
    m_defaultLook = {m_label->style, widget.size, widget.fitWidth, widget.fitHeight};
    SetVisible(false);
}

void InteractionPrompt::Show(const std::string& text, SceneObject* anchor) {
    Object().SetActive(true);
    if (anchor != m_anchor.Get() || !m_shown) RestyleFor(anchor);
    m_anchor = anchor;
    if (std::string shown = WithGlyphInHand(text); shown != m_label->Text()) m_label->SetText(std::move(shown));
    if (!std::exchange(m_shown, true)) SetVisible(true);
    FollowAnchor();
}

void InteractionPrompt::Hide() {
    if (!std::exchange(m_shown, false)) return;
    m_anchor = nullptr;
    SetVisible(false);
}

void InteractionPrompt::RestyleFor(const SceneObject* anchor) {
    Widget& widget = m_label->GetWidget();
    m_label->style = m_defaultLook.style;
    widget.size = m_defaultLook.size;
    widget.fitWidth = m_defaultLook.fitWidth;
    widget.fitHeight = m_defaultLook.fitHeight;
    if (const auto* wishes = anchor ? anchor->Get<InteractionPromptAnchor>() : nullptr) wishes->ApplyTo(*m_label);
}

void InteractionPrompt::SetVisible(bool visible) {
    for (Canvas* canvas : Object().GetAllInChildren<Canvas>(Inactive::Include)) canvas->SetEnabled(visible);
    for (Renderer* renderer : Object().GetAllInChildren<Renderer>(Inactive::Include)) renderer->SetEnabled(visible);
    for (Ref<Renderer> renderer : m_renderers) {
        if (renderer) renderer->SetEnabled(visible);
    }
}

void InteractionPrompt::FollowAnchor() {
    if (!m_shown) return;
    if (m_anchor) {
        Object().SetPose(m_anchor->ToWorldPoint(m_localOffset), m_anchor->Rotation());
    } else if (const NetworkedPimlet* pimlet = GameManager::LocalPimlet()) {
        Object().SetPosition(pimlet->Object().Position() + UP * OVER_PLAYER);
    }

    const Camera* camera = Camera::Main();
    if (!camera) return;
    // A player who has backed up to a door can still use it, and has to be told so.
    if (!IsInView(*camera, Object().Position())) Object().SetPosition(camera->Object().ToWorldPoint(BEFORE_CAMERA));

    // The label alone turns to the camera, so that it can be read from every side of its anchor.
    const float distance = glm::distance(camera->Object().Position(), Object().Position());
    m_label->Object().SetRotation(camera->Object().Rotation());
    m_label->Object().SetLocalScale(Vec3(std::min(distance / FULL_SIZE_DISTANCE, 1.0f)));
}

} // namespace pimlet
