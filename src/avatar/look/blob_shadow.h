// The soft dark spot on the ground under an avatar, which shows where a jump will land. BlobShadowUpdater moves it.
#pragma once

#include "engine/scene/component.h"

namespace pimlet {

class Renderer;

class BlobShadow : public Component {
public:
    // The layers that count as ground. None, until an updater starts.
    static void SetLayerMask(LayerMask mask);

    void Describe(Fields& fields) override;

    void SetSuppressed(bool suppressed);
    void SetVisible(bool visible);

    // Finds the ground with a ray.
    void CustomUpdate();
    // Follows the avatar at the height that the last ray found.
    void LazyUpdate();

private:
    void OnCreate() override;
    void OnStart() override;

    Vec3 FollowPoint() const;
    void RefreshRenderer();

    Ref<SceneObject> m_character;
    Ref<SceneObject> m_hips;
    Ref<Renderer> m_renderer;
    float m_offset = 0.01f;
    float m_lastPosY = 0;
    bool m_visible = true;
    bool m_suppressed = false;
    bool m_hasGround = true;
};

} // namespace pimlet
