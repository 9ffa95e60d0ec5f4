/*
 * Builds meshes from short YAML part lists and checks them by measuring: volume, area, bounds,
 * triangle counts and colours. Recipe reads a list, Mesh takes the first mesh of the result at one
 * level of detail, and Measure sums up its triangles. Most tests are tables of a shape and its
 * expected number, so a new shape usually needs only a new row. The last test does the opposite
 * and checks that faulty parts are refused with the place of the mistake.
 */
#include "engine/content/shapes/shape_recipe.h"

#include <gmock/gmock.h>

#include "engine/content/node.h"
#include "engine/content/palette.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Runs from fine to coarse, in the order of the counts in the table of triangle numbers, which is
// read with the same index.
constexpr Detail LEVELS[] = {Detail::Near, Detail::Mid, Detail::Far};

class Shapes : public testing::Test {
    TestEngine m_engine;
};

// The brackets turn one or more parts into a list. The name model.yaml is what error messages give
// as the place.
std::shared_ptr<const ShapeRecipe> Recipe(const std::string& parts) {
    return ShapeRecipe::Read(Node::Parse("[" + parts + "]", "model.yaml"));
}

// Takes the mesh of the first material only, which is all of them for parts that share one. With
// no mesh at all, at throws.
MeshData Mesh(const std::string& parts, Detail detail = Detail::Near) {
    return *Recipe(parts)->Meshes(detail).at(0).mesh;
}

// The volume is negative for a mesh that is inside out, and the facings only cancel out in one without holes.
struct Measures {
    float volume = 0;
    Vec3 facings;
};

// Each triangle spans a tetrahedron with the origin, of volume dot(a, facing) / 6. It counts as
// negative when the triangle faces the origin, so in a closed mesh the parts outside the solid
// cancel out. Half the cross product is the triangle's area along its normal.
Measures Measure(const MeshData& mesh) {
    Measures measures;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]];
        const Vec3 facing =
            glm::cross(mesh.positions[mesh.indices[i + 1]] - a, mesh.positions[mesh.indices[i + 2]] - a);
        measures.volume += glm::dot(a, facing) / 6;
        measures.facings += facing / 2.0f;
    }
    return measures;
}

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_LT(glm::distance(actual, expected), 1e-3f) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(Shapes, SolidsAreClosedRightSideOutAndOfTheirTrueVolume) {
    // The volumes follow from geometry. A box of 2 with a taper of 0.5 gives 2 / 3 * (4 + 2 + 1) =
    // 4.67, and a rounding of 5 on it is held to 1, which makes a sphere of 4.19. A cone of four
    // sides stands on a square of area 2, so 2 * 3 / 3 = 2.
    const std::pair<const char*, float> cases[] = {
        {"box: [1, 2, 3]", 6},
        {"box: [1, 2, 3], round: 0.1", 5.95f},
        {"box: 2, round: 5", 4.19f},
        {"box: 2, taper: 0.5", 4.67f},
        {"box: 1, scale: [-1, 2, 1]", 2},
        {"sphere: [1, 2, 1]", 8.38f},
        {"sphere: 1, arc: 180", 2.09f},
        {"sphere: 1, lumpy: 0.05, faceted: true", 4.19f},
        {"dome: [1, 0.5]", 1.05f},
        {"capsule: [0.5, 2]", 1.31f},
        {"cylinder: [1, 2], round: 0.1", 6.26f},
        {"cylinder: [1, 2], border: 0.5, arc: 90", 1.18f},
        {"cone: [1, 3]", 3.14f},
        {"cone: [1, 3], sides: 4", 2},
        {"torus: [2, 0.5]", 9.87f},
        {"lathe: [[1, 2], [1, 0]]", 6.28f},
        {"lathe: [[0, 0], [0.7, 0.3], [1, 1], [0.7, 1.7], [0, 2]], smooth: true", 4.1f},
        {"extrude: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], depth: 1, round: 0.05", 3},
        {"slab: [[0, 0], [2, 0], [2, 2], [0, 2]], depth: 1, corner: 1", 3.14f},
        {"frame: [2, 2, 1], border: 0.5, round: 0.03", 3},
        {"arch: [2, 3, 1]", 5.57f},
        {"archway: [4, 4, 1], border: 1", 10.43f},
        {"star: [1, 0.5, 1]", 1.47f},
        {"wedge: [1, 2, 3]", 3},
        {"stairs: [1, 2, 2], steps: 2", 3},
        {"gable: [2, 1, 3], round: 0.03", 3},
        {"roof: [8, 3, 1], border: 0.2", 2.03f},
        {"tube: [[0, 0, 0], [0, 4, 0], [4, 4, 0]], radius: 0.3", 2.29f},
        {"tube: [[0, 0, 0], [4, 0, 0], [4, 0, 4], [0, 0, 4]], radius: 0.3, closed: true", 4.52f},
    };
    for (const auto& [shape, volume] : cases) {
        SCOPED_TRACE(shape);
        // The mirror adds a second copy, hence the division by 2 below, and it must not turn that
        // copy inside out, or the two volumes would cancel. The finer mesh brings round shapes
        // within 4 percent of their true volume.
        const std::string part = std::string("{") + shape + ", fine: 2, at: [3, 1, 2], turn: [10, 20, 30], mirror: x}";
        EXPECT_NEAR(Measure(Mesh(part)).volume / 2, volume, volume * 0.04f);
        for (const Detail detail : LEVELS) {
            const MeshData mesh = Mesh(std::string("{") + shape + "}", detail);
            // Closed at every level: a coarser mesh may lose volume but must not get holes.
            ExpectNear(Measure(mesh).facings, {});
            for (const Vec3& normal : mesh.normals) ASSERT_NEAR(glm::length(normal), 1, 1e-3f);
        }
    }
}

TEST_F(Shapes, FlatShapesFaceOneWayAndCoverTheirArea) {
    ExpectNear(Measure(Mesh("{plane: [2, 3]}")).facings, {0, 6, 0});
    ExpectNear(Measure(Mesh("{plane: [4, 4], border: 1}")).facings, {0, 12, 0});
    // The outline is a 2 by 3 rectangle, area 6, less a notch of 2 * 2 / 2 = 2 at its far edge,
    // which leaves 4.
    ExpectNear(Measure(Mesh("{polygon: [[0, 0], [0, 3], [1, 1], [2, 3], [2, 0]]}")).facings, {0, 4, 0});
    ExpectNear(Measure(Mesh("{path: [[0, 0], [0, 4], [4, 4]], width: 1}")).facings, {0, 8, 0});

    const MeshData quad = Mesh("{quad: [2, 4]}");
    ExpectNear(Measure(quad).facings, {0, 0, -8});
    for (size_t i = 0; i < quad.uvs.size(); ++i)
        ExpectNear({quad.uvs[i] * Vec2(2, 4) - Vec2(1, 2), 0}, quad.positions[i]);
}

TEST_F(Shapes, RampsRiseForwardsAndSlabsKeepTheirOutline) {
    // No corner lies higher than it lies forward, so the slope rises towards positive z.
    for (const Vec3& corner : Mesh("{wedge: 2}").positions) EXPECT_LE(corner.y, corner.z + 1e-4f);
    // The outline's second number becomes z, and the outline is not moved to its centre: it still
    // ends at 1 and 3. Only the depth is centred, half of it above 0.
    ExpectNear(Mesh("{slab: [[0, 0], [1, 0], [0, 3]], depth: 1}").ComputeBounds().max, {1, 0.5f, 3});
}

TEST_F(Shapes, GroupsPlaceRepeatAndColourTheirParts) {
    const auto recipe = Recipe(R"({group: [{box: [1, 2, 1]}, {box: 1, at: [0, 2, 0], color: iron, solid: false}],
        scale: 2, base: [3, 1, 0], row: {count: 2, step: [0, 0, 5]}, mirror: x, colors: [oak, mint]})");
    const auto& parts = recipe->Parts();
    // Two parts, times two in the row, times two for the mirror. The colours go round by copy of
    // the group: oak for the first and mint for the second, while the iron box keeps its own.
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts[0].colors[0], Palette::Get("oak"));
    EXPECT_EQ(parts[1].colors[0], Palette::Get("iron"));
    EXPECT_EQ(parts[2].colors[0], Palette::Get("mint"));
    // Scaled by 2, the first box is 2 by 4 by 2 and stands with its bottom at y = 1, over x from 2
    // to 4. The row takes z on to 6 and the mirror takes x to -4. The iron box is not solid; with
    // it the top would be at 8.
    ExpectNear(recipe->SolidBounds().min, {-4, 1, -1});
    ExpectNear(recipe->SolidBounds().max, {4, 5, 6});
}

TEST_F(Shapes, GradientsAndBonesRunFromBottomToTop) {
    // The box is turned upside down, so this holds only if colour and bone go by the height of the
    // finished part and not by the box's own axis.
    const MeshData mesh = Mesh("{box: 1, turn: [180, 0, 0], color: [black, white], bone: [Low, High]}");
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const VertexSkin skin = mesh.skin[i];
        EXPECT_NEAR(mesh.colors[i].r, mesh.positions[i].y + 0.5f, 1e-3f);
        // The bones are numbered in the order given, Low 0 and High 1, so the blend of the two
        // numbers is the share of High: 0 at the bottom and 1 at the top.
        EXPECT_NEAR(Lerp<float>(skin.boneA, skin.boneB, skin.weightB), mesh.positions[i].y + 0.5f, 1e-3f);
    }
}

TEST_F(Shapes, DistanceDropsCurvesEdgesAndSmallParts) {
    // The counts are for Near, Mid and Far. Of the four boxes at 12 triangles each, the plain 0.1
    // box is gone at Mid and the 0.3 box at Far, while detail: far keeps the other 0.1 box
    // throughout: 48, 36, 24. One level names the last at which a part is kept, and a pair names
    // the first and the last.
    const std::pair<const char*, std::array<size_t, 3>> cases[] = {
        {"{box: 1, round: 0.04}", {44, 12, 12}},
        {"{cylinder: [0.1, 1]}", {32, 24, 16}},
        {"{sphere: 0.1}", {48, 24, 8}},
        {"{sphere: 1.2}", {224, 80, 24}},
        {"{box: 4}, {box: 0.3}, {box: 0.1}, {box: 0.1, detail: far}", {48, 36, 24}},
        {"{box: 4, detail: near}, {plane: 4, detail: [mid, far]}, {box: 4, visible: false}", {12, 2, 2}},
    };
    for (const auto& [parts, counts] : cases) {
        for (int i = 0; i < DETAIL_LEVELS; ++i) EXPECT_EQ(Mesh(parts, LEVELS[i]).TriangleCount(), counts[i]) << parts;
    }
}

TEST_F(Shapes, OneListGivesOneRecipeWithAMeshForEachMaterial) {
    const Node parts = Node::Parse("[{box: 1}, {box: 1, material: glow, detail: near}, {box: 1}]");
    const auto recipe = ShapeRecipe::Read(parts);
    // Reading the same list again must give the same recipe object, not an equal one, since the
    // pointers are compared.
    EXPECT_EQ(recipe, ShapeRecipe::Read(parts));
    // The glow box is kept at Near only, yet its material has an entry at the other levels too, so
    // the number of meshes does not change with the distance.
    for (const Detail detail : LEVELS) EXPECT_EQ(recipe->Meshes(detail).size(), 2u);
}

TEST_F(Shapes, MistakesAreRefusedWithTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"{bx: 1}", "bx"},
        {"{box: 1, smooth: true}", "smooth"},
        {"{box: [1, 0, 1]}", "box"},
        {"{box: 1, disc: 1}", "disc"},
        {"{box: 1, color: ok}", "color"},
        {"{box: 1, mirror: w}", "mirror"},
        {"{lathe: [[1, 0]]}", "lathe"},
        {"{box: 1, detail: tiny}", "detail"},
    };
    for (const auto& [part, field] : cases) {
        EXPECT_THAT([&] { Recipe(std::string("\n") + part); },
                    ThrowsMessage<ContentError>(HasSubstr(std::string("model.yaml:2: ") + field)));
    }
}

} // namespace
} // namespace pimlet
