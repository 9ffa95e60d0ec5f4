/*
 * Reads an authored collider value and adds the matching collider components to the object. A
 * scalar derives them from the object's `parts`, a map either does the same or gives a measured
 * form, and a list is taken item by item. Plain forms become box, sphere and capsule colliders.
 * The rest goes through AddMesh, which builds a mesh once and shares it by its source.
 */
#include "engine/physics/collider_shorthand.h"

#include <map>

#include "engine/base/process_wide.h"
#include "engine/content/fields.h"
#include "engine/content/object_builder.h"
#include "engine/content/shapes/shape_recipe.h"
#include "engine/physics/collider.h"
#include "engine/physics/geometry/collision_mesh.h"

namespace pimlet {
namespace {

enum class ColliderSource { None, Bounds, Parts, Hull, Mesh };

using SharedMesh = std::shared_ptr<const CollisionMesh>;

// By the recipe, part or authored value that a mesh was made from, so that a hundred trees share one.
ProcessWide<std::map<std::pair<const void*, bool>, SharedMesh>> s_meshes;

// `isSolid` for the closed surface of a single part.
void AddMesh(SceneObject& object, const void* source, bool isConvex, bool isSolid,
             const std::function<MeshData()>& build) {
    // An entry is made even when the build gives no positions, and then stays null: later calls
    // neither build again nor add a collider. `isSolid` is not part of the key, so a source must
    // come with the same value each time, as parts (true) and recipes (false) do.
    const auto [entry, isNew] = s_meshes->try_emplace({source, isConvex});
    if (const MeshData data = isNew ? build() : MeshData{}; !data.positions.empty()) {
        entry->second = isConvex ? std::make_shared<CollisionMesh>(data.positions)
                                 : std::make_shared<CollisionMesh>(data.positions, data.indices, isSolid);
    }
    if (entry->second) object.Add<MeshCollider>().SetMesh(entry->second);
}

// Works on axes of length 1, so scaling alone does not count. A y axis of (0.1, 1, 0) against an x
// axis of (1, 0, 0) gives about 0.1 and is skewed, which a box or sphere could not follow.
bool IsSkewed(const Mat3& axes) {
    const Vec3 x = Normalized(axes[0]), y = Normalized(axes[1]), z = Normalized(axes[2]);
    return std::abs(glm::dot(x, y)) + std::abs(glm::dot(y, z)) + std::abs(glm::dot(z, x)) > 1e-3f;
}

void AddPart(SceneObject& object, const ShapePart& part) {
    const Shape& shape = *part.shape;
    const Mat3 axes(part.placement);
    const Vec3 center(part.placement[3]);
    const Vec3 size = shape.size * Vec3(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    const bool isPlain = shape.taper == Vec2(1) && !IsSkewed(axes);
    if (isPlain && shape.kind == ShapeKind::Box) {
        object.Add<BoxCollider>().SetBox(center, size, LookRotation(axes[2], axes[1]));
    } else if (isPlain && shape.kind == ShapeKind::Sphere && glm::distance(size, Vec3(size.x)) < 1e-3f) {
        object.Add<SphereCollider>().SetSphere(center, size.x / 2);
    } else {
        // As solid as a box or a sphere part.
        AddMesh(object, &part, shape.convex, true, [&] { return part.BuildSolid(); });
    }
}

void AddFromParts(SceneObject& object, const Node& source, const Node& parts) {
    const auto kind = source.As<ColliderSource>();
    // Comes before the check for `parts`, so an object without them may still say None.
    if (kind == ColliderSource::None) return;
    if (!parts) source.Fail("needs `parts` on the same object");
    const std::shared_ptr<const ShapeRecipe> recipe = ShapeRecipe::Read(parts);
    if (std::ranges::none_of(recipe->Parts(), &ShapePart::solid)) source.Fail("none of the parts is solid");

    if (kind == ColliderSource::Bounds) {
        const Bounds bounds = recipe->SolidBounds();
        object.Add<BoxCollider>().SetBox(bounds.Center(), bounds.Size());
    } else if (kind == ColliderSource::Parts) {
        for (const ShapePart& part : recipe->Parts()) {
            if (part.solid) AddPart(object, part);
        }
    } else {
        AddMesh(object, recipe.get(), kind == ColliderSource::Hull, false, [&] { return recipe->SolidMesh(); });
    }
}

// Only the corners matter, since it becomes a hull.
MeshData BuildCylinder(Vec2 radiusAndHeight, Vec3 center, Quat rotation) {
    // A corner comes every 18 degrees and lies on the circle itself, so the flats between are a
    // little inside it: at radius 1 their middles are cos 9°, about 0.988, from the axis.
    constexpr int SIDES = 20;
    MeshData mesh;
    for (int side = 0; side < SIDES; ++side) {
        const Vec3 rim = FromYaw(side * 360.0f / SIDES) * FORWARD * radiusAndHeight.x;
        for (float end : {-0.5f, 0.5f})
            mesh.positions.push_back(center + rotation * (rim + UP * radiusAndHeight.y * end));
    }
    return mesh;
}

void AddMeasured(SceneObject& object, const Node& entry) {
    const Vec3 center = entry["at"].Or(Vec3{});
    const Quat rotation = entry["turn"].Or(Quat{});
    if (entry["box"]) {
        object.Add<BoxCollider>().SetBox(center, entry["box"].As<Vec3>(), rotation);
    } else if (entry["sphere"]) {
        object.Add<SphereCollider>().SetSphere(center, entry["sphere"].As<float>());
    } else if (entry["capsule"]) {
        const auto size = entry["capsule"].As<Vec2>();
        object.Add<CapsuleCollider>().SetCapsule(center, size.x, size.y, rotation);
    } else if (entry["cylinder"]) {
        const auto size = entry["cylinder"].As<Vec2>();
        // SetMesh takes no place or turn, so both are built into the points. They come from the
        // same entry as the key, so objects that share the entry can share the mesh.
        AddMesh(object, entry.Identity(), true, false, [&] { return BuildCylinder(size, center, rotation); });
    } else {
        entry.Fail("needs one of from, box, sphere, capsule and cylinder");
    }
}

} // namespace

void AddAuthoredColliders(ObjectBuilder& builder, const Node& value) {
    SceneObject& object = builder.Object();
    if (value.IsScalar()) return AddFromParts(object, value, builder.Authored()["parts"]);
    if (value.IsList()) {
        for (const Node& item : value.Items()) AddAuthoredColliders(builder, item);
        return;
    }

    value.AllowOnly({"from", "box", "sphere", "capsule", "cylinder", "at", "turn", "trigger"});
    // What is added from this index on belongs to this value, and both branches below add only
    // colliders, which the cast relies on. With 3 components before and 2 added, the loop visits
    // those 2.
    const size_t firstNew = object.Components().size();
    if (value["from"]) {
        AddFromParts(object, value["from"], builder.Authored()["parts"]);
    } else {
        AddMeasured(object, value);
    }
    for (Component* added : std::span(object.Components()).subspan(firstNew)) {
        static_cast<Collider*>(added)->SetTrigger(value["trigger"].Or(false));
    }
}

} // namespace pimlet
