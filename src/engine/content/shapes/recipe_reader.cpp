/*
 * Reads a list of parts, with groups nested to any depth, into a flat recipe. ReadList, ReadEntry
 * and ReadForm call each other down the groups; on the way back each level places, repeats and
 * mirrors the drafts from inside it and then fills in the looks they still lack. Inner settings
 * therefore win over outer ones. Defaults and brightness are applied at the very end, and finished
 * recipes are kept by the identity of their node.
 */
#include <algorithm>
#include <unordered_map>

#include "engine/base/process_wide.h"
#include "engine/base/random.h"
#include "engine/content/fields.h"
#include "engine/content/repeats.h"
#include "engine/content/shapes/shape_reader.h"
#include "engine/content/shapes/shape_recipe.h"

namespace pimlet {
namespace {

constexpr std::string_view PART_KEYS[] = {"at",   "base",     "turn",  "scale",   "mirror", "color", "colors",
                                          "vary", "material", "solid", "visible", "bone",   "detail"};
// In the order of Detail, since ReadDetail uses the index as the value.
constexpr std::string_view DETAIL_NAMES[DETAIL_LEVELS] = {"near", "mid", "far"};

ProcessWide<std::unordered_map<const void*, std::shared_ptr<const ShapeRecipe>>> s_recipes;

// A part on its way out through the groups round it, which fill in what it leaves open.
struct Draft {
    ShapePart part;
    float brightness = 1;
};
using Drafts = std::vector<Draft>;

Mat4 Shift(Vec3 offset) {
    return Compose(offset, {}, Vec3(1));
}

// Multiplies from the left, so the new step acts after those already in the placement.
void Move(Drafts& drafts, const Mat4& matrix) {
    for (Draft& draft : drafts) draft.part.placement = matrix * draft.part.placement;
}

// A list such as [0.2, 0.4, 0.1] is one colour because its first item starts with a digit; a list
// that starts otherwise is read as several colours.
std::vector<Color> ReadGradient(const Node& node) {
    // Three or four numbers are one colour.
    const auto isNumber = [](const Node& item) {
        return item.IsScalar() && item.Text().find_first_of("0123456789.") == 0;
    };
    if (!node.IsList() || node.Items().empty() || isNumber(node.Items().front())) return {node.As<Color>()};
    return node.As<std::vector<Color>>();
}

Detail ReadDetail(const Node& node) {
    const auto* name = std::ranges::find(DETAIL_NAMES, node.Text());
    if (name == std::end(DETAIL_NAMES)) node.Fail("expected near, mid or far");
    return static_cast<Detail>(name - DETAIL_NAMES);
}

// A single name sets only the coarsest level and leaves the finest as it was.
void ReadDetailRange(const Node& node, ShapePart& part) {
    if (node.IsList() && node.Items().size() != 2) node.Fail("expected the first and the last level");
    if (node.IsList()) part.finest = ReadDetail(node.Items().front());
    part.coarsest = ReadDetail(node.IsList() ? node.Items().back() : node);
}

// Measured on the built meshes, so it takes in turns and scales made so far. Without any points it
// is 0, and the drafts stay where they are.
float LowestPoint(const Drafts& drafts) {
    Bounds bounds;
    for (const Draft& draft : drafts) bounds.Include(draft.part.BuildSolid().ComputeBounds());
    return bounds.IsEmpty() ? 0 : bounds.min.y;
}

Drafts Repeated(const Drafts& drafts, const Node& entry, Vec3 at) {
    const std::vector<RepeatSlot> slots = ReadRepeats(entry);
    const std::span<const Node> colors = entry["colors"].Items();
    // Without a grid there is one row that holds every slot, so the colours simply take turns.
    const size_t columns = entry["grid"] ? entry["grid"]["count"].Items().front().As<size_t>() : slots.size();
    const float vary = entry["vary"].Or(0.0f);
    // Seeded by the number of slots, so that the same entry gives the same brightnesses at each
    // reading.
    Random random(slots.size());

    Drafts copies;
    for (size_t i = 0; i < slots.size(); ++i) {
        // Drawn once per slot, so the parts of a repeated group brighten together. Nested repeats
        // multiply: 1.1 inside 0.9 gives 0.99.
        const float brightness = 1 + random.Range(-vary, vary);
        for (Draft copy : drafts) {
            copy.part.placement =
                Compose(at + slots[i].offset, slots[i].turn, Vec3(slots[i].scale)) * copy.part.placement;
            copy.brightness *= brightness;
            if (copy.part.colors.empty() && !colors.empty()) {
                // Adding the row number shifts each row by one colour. With 2 columns and 2
                // colours the slots take 0, 1 and then 1, 0, as on a chessboard.
                copy.part.colors = ReadGradient(colors[(i % columns + i / columns) % colors.size()]);
            }
            copies.push_back(std::move(copy));
        }
    }
    return copies;
}

void AddMirrorImages(Drafts& drafts, const Node& mirror) {
    for (const char axis : mirror.Text()) {
        if (axis < 'x' || axis > 'z') mirror.Fail("expected x, y, z or several, such as xz");
        Vec3 flip(1);
        flip[axis - 'x'] = -1;
        // Copies what earlier axes have added as well, so "xz" makes four of each draft.
        Drafts images = drafts;
        Move(images, Compose({}, {}, flip));
        drafts.insert(drafts.end(), images.begin(), images.end());
    }
}

void CheckKeys(const Node& entry, bool isGroup) {
    for (const Node& value : entry.Entries()) {
        const std::string_view key = value.Key();
        if (IsRepeat(value) || std::ranges::count(PART_KEYS, key) > 0) continue;
        // A group takes no shape keys, and a shape takes only those that belong to it.
        if (isGroup ? key != "group" : !IsShapeKey(entry, key)) value.Fail("is no shape, nor an option of this one");
    }
    if (entry["at"] && entry["base"]) entry["base"].Fail("stands in place of `at`");
}

class RecipeReader {
public:
    ShapeRecipe Read(const Node& list) {
        std::vector<ShapePart> parts;
        for (Draft& draft : ReadList(list)) {
            if (draft.part.colors.empty()) draft.part.colors = {Color::White()};
            // Brightness waits until here because a draft may get its colour from a group further
            // out.
            for (Color& color : draft.part.colors) color = color.Brightened(draft.brightness);
            parts.push_back(std::move(draft.part));
        }
        // The bone names are moved out, so a reader serves for one recipe.
        return ShapeRecipe(std::move(parts), std::move(m_boneNames));
    }

private:
    Drafts ReadList(const Node& list) {
        Drafts drafts;
        for (const Node& entry : list.Items()) std::ranges::move(ReadEntry(entry), std::back_inserter(drafts));
        return drafts;
    }

    // The order of steps sets their meaning. Turn and scale act about the part's own origin, and
    // `base` measures the result of both: a lowest point of -1 lifts it by 1. Repeats then put it
    // in place. Mirroring comes last, so it flips across the planes of the surrounding group and
    // not of the part.
    Drafts ReadEntry(const Node& entry) {
        CheckKeys(entry, static_cast<bool>(entry["group"]));
        Drafts drafts = ReadForm(entry);
        Move(drafts, Compose({}, entry["turn"].Or(Quat()), entry["scale"].Or(Vec3(1))));
        if (entry["base"]) Move(drafts, Shift(UP * -LowestPoint(drafts)));
        drafts = Repeated(drafts, entry, entry["base"].Or(entry["at"].Or(Vec3(0))));
        if (entry["mirror"]) AddMirrorImages(drafts, entry["mirror"]);
        ReadLooks(entry, drafts);
        return drafts;
    }

    Drafts ReadForm(const Node& entry) {
        if (entry["group"]) return ReadList(entry["group"]);
        std::optional<AuthoredShape> authored = ReadShape(entry);
        if (!authored) entry.Fail("a part needs a shape or a group");
        Drafts drafts(1);
        drafts[0].part.shape = std::make_shared<Shape>(std::move(authored->shape));
        drafts[0].part.placement = authored->orientation;
        return drafts;
    }

    // Runs after Repeated, so `colors` wins over `color` in the same entry.
    void ReadLooks(const Node& entry, Drafts& drafts) {
        const std::vector<Color> colors = entry["color"] ? ReadGradient(entry["color"]) : std::vector<Color>();
        const std::vector<uint8_t> bones = ReadBones(entry["bone"]);
        for (Draft& draft : drafts) {
            ShapePart& part = draft.part;
            if (part.colors.empty()) part.colors = colors;
            if (part.bones.empty()) part.bones = bones;
            if (part.material.empty()) part.material = entry["material"].Or(std::string());
            if (!part.coarsest && entry["detail"]) ReadDetailRange(entry["detail"], part);
            // One false at any level is enough; an outer true does not bring the part back.
            part.solid &= entry["solid"].Or(true);
            part.visible &= entry["visible"].Or(true);
        }
    }

    // Takes one name or a list. A name seen before keeps its index, so parts anywhere in the
    // recipe that name the same bone share it.
    std::vector<uint8_t> ReadBones(const Node& node) {
        std::vector<uint8_t> bones;
        for (const Node& name : node.IsScalar() ? std::span(&node, 1) : node.Items()) {
            const auto index = std::ranges::find(m_boneNames, name.Text()) - m_boneNames.begin();
            if (index == std::ssize(m_boneNames)) m_boneNames.emplace_back(name.Text());
            bones.push_back(static_cast<uint8_t>(index));
        }
        return bones;
    }

    std::vector<std::string> m_boneNames;
};

} // namespace

std::shared_ptr<const ShapeRecipe> ShapeRecipe::Read(const Node& parts) {
    // A new entry starts as a null pointer, which marks a recipe that has yet to be read.
    auto& recipe = (*s_recipes)[parts.Identity()];
    if (!recipe) recipe = std::make_shared<ShapeRecipe>(RecipeReader().Read(parts));
    return recipe;
}

} // namespace pimlet
