/*
 * Turns the repeat keys of an authored object into a list of slots, one for each copy. Each
 * pattern function reads its own settings and knows nothing of the others. ReadRepeats finds the
 * function by key, in the order the keys are written, and combines its slots with those gathered
 * so far.
 */
#include "engine/content/repeats.h"

#include "engine/base/random.h"
#include "engine/content/fields.h"

namespace pimlet {
namespace {

using Slots = std::vector<RepeatSlot>;

enum class Facing { Same, In, Out, Along };

Slots Ring(const Node& ring) {
    ring.AllowOnly({"count", "radius", "facing", "start", "arc", "rise"});
    const int count = ring.Require("count").As<uint16_t>();
    const auto radius = ring.Require("radius").As<float>();
    const auto facing = ring["facing"].Or(Facing::Same);
    // An arc has a copy at both ends, so 90 degrees with 4 copies steps by 30. A full circle with
    // 4 steps by 90, which keeps the last copy off the first. The max avoids dividing by zero for
    // small counts.
    const float step = ring["arc"] ? ring["arc"].As<float>() / std::max(count - 1, 1) : 360.0f / std::max(count, 1);
    const float turn = facing == Facing::In ? 180 : facing == Facing::Along ? 90 : 0;

    Slots slots;
    for (int i = 0; i < count; ++i) {
        const float yaw = ring["start"].Or(0.0f) + step * i;
        const Vec3 offset = FromYaw(yaw) * FORWARD * radius + UP * (ring["rise"].Or(0.0f) * i);
        slots.push_back({offset, facing == Facing::Same ? Quat{} : FromYaw(yaw + turn)});
    }
    return slots;
}

// Half the last offset is the middle only because the first slot lies at zero and the last at the
// far corner. Four copies with a step of 2 lie at 0, 2, 4 and 6, and move by 3 to -3, -1, 1 and 3.
Slots CenteredIfAsked(Slots slots, const Node& pattern) {
    if (slots.empty() || !pattern["centered"].Or(false)) return slots;
    const Vec3 middle = slots.back().offset / 2.0f;
    for (RepeatSlot& slot : slots) slot.offset -= middle;
    return slots;
}

Slots Row(const Node& row) {
    row.AllowOnly({"count", "step", "centered"});
    const auto step = row.Require("step").As<Vec3>();
    Slots slots(row.Require("count").As<uint16_t>());
    for (size_t i = 0; i < slots.size(); ++i) slots[i].offset = step * static_cast<float>(i);
    return CenteredIfAsked(slots, row);
}

Slots Grid(const Node& grid) {
    grid.AllowOnly({"count", "step", "centered"});
    const auto [columns, rows] = grid.Require("count").As<std::array<uint16_t, 2>>();
    // The second number of the step runs along z.
    const auto step = grid.Require("step").As<Vec2>();
    Slots slots;
    for (int z = 0; z < rows; ++z) {
        for (int x = 0; x < columns; ++x) slots.push_back({{x * step.x, 0, z * step.y}});
    }
    return CenteredIfAsked(slots, grid);
}

Slots Spots(const Node& spots) {
    Slots slots;
    for (const Node& spot : spots.Items()) {
        auto numbers = spot.As<std::vector<float>>();
        if (numbers.size() < 3 || numbers.size() > 5) spot.Fail("expected [x, y, z], then perhaps a yaw and a scale");
        const float scale = numbers.size() == 5 ? numbers[4] : 1;
        // Comes after the scale is read, because it cuts the scale off. For three numbers it adds
        // a yaw of 0.
        numbers.resize(4);
        slots.push_back({{numbers[0], numbers[1], numbers[2]}, FromYaw(numbers[3]), scale});
    }
    return slots;
}

// Seeded, so that every peer scatters alike.
Slots Scatter(const Node& scatter) {
    scatter.AllowOnly({"count", "area", "scale", "seed"});
    const auto area = scatter.Require("area").As<Vec2>();
    const auto scale = scatter["scale"].Or(Vec2{1});
    Random random(scatter["seed"].Or(1));
    Slots slots(scatter.Require("count").As<uint16_t>());
    // The order of the draws is part of the result: another draw in between would move the copies
    // that follow, for the same seed. An area 10 wide spreads them from -5 to 5 around the object.
    for (RepeatSlot& slot : slots) {
        slot.offset.x = random.Range(-0.5f, 0.5f) * area.x;
        slot.offset.z = random.Range(-0.5f, 0.5f) * area.y;
        slot.turn = FromYaw(random.Range(0.0f, 360.0f));
        slot.scale = random.Range(scale.x, scale.y);
    }
    return slots;
}

const std::map<std::string_view, Slots (*)(const Node&)> PATTERNS = {
    {"ring", Ring}, {"row", Row}, {"grid", Grid}, {"spots", Spots}, {"scatter", Scatter}};

} // namespace

bool IsRepeat(const Node& entry) {
    if (entry.Key() == "row" || entry.Key() == "grid") return entry["count"] || entry["step"];
    return PATTERNS.contains(entry.Key());
}

std::vector<RepeatSlot> ReadRepeats(const Node& object) {
    Slots slots(1);
    for (const Node& entry : object.Entries()) {
        if (!IsRepeat(entry)) continue;
        Slots combined;
        // The later key goes outside: a row of 3 followed by a ring of 4 gives 12 slots, with the
        // whole row placed and turned at each point of the ring. The outer scale enlarges the
        // copies but not the distances between them. A count of 0 leaves no slots.
        for (const RepeatSlot& outer : PATTERNS.at(entry.Key())(entry)) {
            for (const RepeatSlot& inner : slots) {
                combined.push_back(
                    {outer.offset + outer.turn * inner.offset, outer.turn * inner.turn, outer.scale * inner.scale});
            }
        }
        slots = std::move(combined);
    }
    return slots;
}

} // namespace pimlet
