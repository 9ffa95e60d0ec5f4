#include "ui/front_end/model_slot.h"

#include "engine/canvas/canvas_group.h"
#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "engine/scene/ease.h"

namespace pimlet {
namespace {

// Away from the middle of the picture, perspective would smear a deep model sideways.
constexpr Vec3 FLATTENED{1, 1, 0.45f};
constexpr float SWAY_DEGREES = 5;
constexpr double SWAY_RATE = 0.8;

} // namespace

void ModelSlot::Describe(Fields& fields) {
    fields.Required("model", m_model)("modelWidth", m_modelWidth)("distance", m_distance);
}

void ModelSlot::OnEnable() {
    m_model->SetLocalScale(Vec3(0));
    m_model->SetActive(true);
}

void ModelSlot::OnDisable() {
    if (m_model) m_model->SetActive(false);
}

void ModelSlot::OnLateUpdate() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Rect rect = GetWidget().ScreenRect();
    const Vec3 center = camera->ScreenToWorld(Vec3(rect.Center(), m_distance));
    const Vec3 edge = camera->ScreenToWorld(Vec3(rect.max.x, rect.Center().y, m_distance));

    // A solid model cannot fade with its page, so it grows and shrinks.
    const CanvasGroup* page = Object().GetInParents<CanvasGroup>();
    const float presence = page ? Eased(Ease::OutBack, page->alpha) : 1;
    const auto sway = static_cast<float>(std::sin(Clock::UnscaledTime() * SWAY_RATE));
    m_model->SetPose(center, camera->Object().Rotation() * FromYaw(sway * SWAY_DEGREES));
    m_model->SetLocalScale(FLATTENED * (presence * 2 * glm::distance(center, edge) / m_modelWidth));
}

} // namespace pimlet
