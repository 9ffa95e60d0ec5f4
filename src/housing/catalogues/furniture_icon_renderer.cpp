/*
 * Photographs furniture in a temporary studio with its own camera and two lights. For each piece
 * it spawns a copy, fits the camera to what is drawn, renders into a new texture, removes the copy
 * and hands the texture to the callback. The studio goes once all the pieces are done, and a
 * dedicated layer keeps its lights and camera to the pieces.
 */
#include "housing/catalogues/furniture_icon_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "housing/catalogues/furniture_database.h"

namespace pimlet {
namespace {

constexpr Layer LAYER{31};
constexpr float FOV = 25;
constexpr float AMBIENT = 0.45f;
// Far below the origin, to keep the pieces away from ordinary scenery.
constexpr Vec3 STUDIO{0, -2000, 0};

void AddLight(SceneObject& studio, std::string name, Vec3 angles, float intensity, Color color) {
    SceneObject& object = studio.CreateChild(std::move(name));
    object.SetRotation(FromEuler(angles));
    Light& light = object.Add<Light>();
    light.type = LightType::Directional;
    light.intensity = intensity;
    light.color = color;
    light.layers = LayerMask::Of(LAYER);
}

Camera& AddCamera(SceneObject& studio) {
    Camera& camera = studio.CreateChild("IconCamera").Add<Camera>();
    // Disabled, so that it takes no part in normal drawing; pictures come from the explicit
    // RenderTo calls.
    camera.SetEnabled(false);
    camera.SetFieldOfView(FOV);
    camera.SetLayers(LayerMask::Of(LAYER));
    camera.SetBackground(Color::Clear());
    camera.SetFlatAmbient(Color{AMBIENT, AMBIENT, AMBIENT, 1});
    return camera;
}

SceneObject& Pose(const FurnitureData& data, SceneObject& studio) {
    SceneObject& piece = data.Spawn(&studio);
    // Pieces face +z and the camera stands on the -z side, so half a turn shows their front.
    piece.SetPose(STUDIO, FromYaw(180));
    piece.SetLayerRecursively(LAYER);
    // A lamp's own light would change the picture, so only the studio's lights are left on.
    for (Light* light : piece.GetAllInChildren<Light>(Inactive::Include)) light->SetEnabled(false);
    return piece;
}

Bounds DrawnBounds(const SceneObject& piece) {
    Bounds bounds;
    for (const Renderer* renderer : piece.GetAllInChildren<Renderer>()) bounds.Include(renderer->WorldBounds());
    return bounds.IsEmpty() ? Bounds{STUDIO, STUDIO} : bounds;
}

// A wall piece is seen from straight ahead, and any other from a corner above.
void Frame(Camera& camera, const Bounds& bounds, FurnitureSurface surface) {
    const bool onWall = surface == FurnitureSurface::Wall;
    const Vec3 extents = bounds.Extents();
    // Seen from straight ahead, a wall piece's depth adds nothing to its outline, so only width
    // and height count.
    const float radius = onWall ? glm::length(Vec2(extents)) : glm::length(extents);
    // Fits a sphere of this radius inside the view cone, with 5% to spare: a radius of 1 gives a
    // distance of about 4.85.
    const float distance = radius / std::sin(Radians(FOV / 2)) * 1.05f;
    const Vec3 direction = onWall ? -FORWARD : Normalized(Vec3{0.55f, 0.4f, -1});
    camera.Object().SetPose(bounds.Center() + direction * distance, LookRotation(-direction));

    // Uses the full extents, depth included, so that a wall piece is not clipped. For a floor
    // piece of radius 1 the planes lie at about 3.35 and 6.35.
    const float reach = glm::length(extents) * 1.5f;
    camera.SetNearClip(std::max(distance - reach, 0.01f));
    camera.SetFarClip(distance + reach);
}

// Destruction waits for the end of the frame, which is too late for the next picture.
void RemoveAtOnce(SceneObject& object) {
    // Deactivating takes effect now, so the piece is gone from the next picture although the
    // object still exists.
    object.SetActive(false);
    object.Destroy();
}

} // namespace

void FurnitureIconRenderer::Render(std::span<const FurnitureData* const> pieces, int size, int samples,
                                   const Callback& callback) {
    SceneObject& studio = SceneObject::Create("IconStudio");
    Camera& camera = AddCamera(studio);
    AddLight(studio, "IconKeyLight", {42, 28, 0}, 1.1f, Color::White());
    AddLight(studio, "IconFillLight", {18, -40, 0}, 0.5f, {0.85f, 0.9f, 1, 1});

    for (const FurnitureData* data : pieces) {
        // Skipped pieces get no callback, so a caller can't count on one for each entry.
        if (!data || !data->Prefab) continue;
        SceneObject& piece = Pose(*data, studio);
        Frame(camera, DrawnBounds(piece), data->Surface);

        // Each piece gets a texture of its own, shared with the callback, which may keep it after
        // this method returns.
        const auto icon = std::make_shared<RenderTexture>(size, size, std::max(samples, 1));
        icon->SetName("FurnitureIcon_" + data->Key);
        camera.RenderTo(icon);
        RemoveAtOnce(piece);
        callback(*data, icon);
    }
    RemoveAtOnce(studio);
}

} // namespace pimlet
