#include "clients/walker.h"

#include "measure.h"

namespace pimlet {
namespace {

constexpr float SQUARE_HALF_WIDTH = 30;
constexpr float ISLAND_RADIUS = 125;
constexpr float WALKING_SPEED = 4;
constexpr float MINUTE = 60;
constexpr int WATCHER_SPACING = 25; // odd, so that they are in the square and outside it
// A third have enough points for a leaderboard entry, which the server must make and save as they join.
constexpr int16_t POINTS[] = {0, 40, 250};

} // namespace

Walker::Walker(const TownFacts& town, uint16_t port, Crowd& crowd, int index)
    : BareClient(town, port, {fmt::format("Walker{}", index), POINTS[index % std::size(POINTS)]}),
      m_crowd(crowd),
      m_index(index),
      m_random(index),
      m_watchesPoses(index % WATCHER_SPACING == 0) {}

void Walker::Act(double now) {
    if (m_lastStep == 0) Arrive(now);
    const double seconds = now - std::exchange(m_lastStep, now);
    Walk(seconds);

    if (now >= m_nextEmote) {
        m_nextEmote += MINUTE;
        Call(calls::SEND_EMOTE, m_random.Range(0, 8));
    }
    if (now >= m_nextChat) {
        // Timed from when it was typed, so the wait for this frame counts.
        Call(calls::SEND_CHAT, fmt::format("{:.4f} is a fine time for a walk", m_nextChat));
        m_nextChat += MINUTE;
    }

    const uint32_t bytes = ReceivedBytes() - m_bytesCounted;
    m_bytesCounted += bytes;
    if (m_crowd.measuring) m_notes.receivedBytes += bytes;
    if (m_crowd.countingPoses && m_watchesPoses) CountNearPoses();
}

void Walker::Arrive(double now) {
    m_pose = {.position = PickSpot(), .teleportFlag = true, .extra = Town().animatorState};
    m_goal = PickSpot();
    m_lastStep = now;
    m_nextChat = now + m_random.Range(0.0f, MINUTE);
    m_nextEmote = now + m_random.Range(0.0f, MINUTE);
    m_crowd.walkers[m_index].avatarId = AvatarId();
    ++m_crowd.joined;
}

Vec3 Walker::PickSpot() {
    const bool inSquare = m_index % 2 == 0;
    const Vec2 spot = inSquare ? Vec2(m_random.Range(-1.0f, 1.0f), m_random.Range(-1.0f, 1.0f)) * SQUARE_HALF_WIDTH
                               : m_random.InsideUnitCircle() * ISLAND_RADIUS;
    return {spot.x, 0, spot.y};
}

void Walker::Walk(double seconds) {
    while (glm::distance(m_goal, m_pose.position) < 1) m_goal = PickSpot();
    const Vec3 heading = glm::normalize(m_goal - m_pose.position);
    m_pose.position += heading * WALKING_SPEED * static_cast<float>(seconds);
    m_pose.rotation = FromYaw(glm::degrees(std::atan2(heading.x, heading.z)));
    SendPose(AvatarId(), m_pose);
    m_crowd.walkers[m_index].x = m_pose.position.x;
    m_crowd.walkers[m_index].z = m_pose.position.z;
}

void Walker::OnCall(const Address& address, WireReader& arguments) {
    if (!m_crowd.measuring || address != AddressOf(calls::SHOW_CHAT)) return;
    const auto line = arguments.Take<std::string>();
    if (line.ends_with("walk")) m_notes.chatDelaysMs.push_back((WallTime() - std::stod(line)) * 1000);
}

void Walker::OnPoses(WireReader& message) {
    if (!m_watchesPoses) return;
    const PoseStamp messageStamp = ReadMessageStamp(message);
    while (!message.AtEnd()) {
        const PoseEntry entry = PoseEntry::Read(message, messageStamp);
        if (glm::length(entry.pose.position) > 2 * ISLAND_RADIUS) {
            m_notes.forgedPoses += std::ranges::count(m_crowd.walkers, entry.objectId,
                                                      [](auto& walker) { return walker.avatarId.load(); });
        }
        if (m_tally) m_tally->Take(messageStamp, entry.objectId, entry.stamp, WallTime());
    }
}

void Walker::CountNearPoses() {
    if (!m_tally) {
        m_tally.emplace(m_crowd.posesFrom, m_crowd.posesUntil, NetworkTimeOffset());
    }
    std::vector<std::pair<float, uint32_t>> others;
    for (const Crowd::Whereabouts& other : m_crowd.walkers) {
        if (other.avatarId == 0 || other.avatarId == AvatarId()) continue;
        others.emplace_back(DistanceSq(m_pose.position, Vec3(other.x.load(), 0, other.z.load())), other.avatarId);
    }
    const auto nearest = std::span(others).first(std::min(NEAREST_COUNT, others.size()));
    std::ranges::nth_element(others, others.begin() + std::ssize(nearest));
    std::vector<uint32_t> nearestIds;
    for (const auto& [distance, avatarId] : nearest) nearestIds.push_back(avatarId);
    m_tally->EndFrame(nearestIds);
}

Walker::Notes Walker::GetNotes() const {
    Notes notes = m_notes;
    if (m_tally) {
        notes.nearPoses = m_tally->NearPoses();
        notes.nearSeconds = m_tally->NearSeconds();
    }
    return notes;
}

} // namespace pimlet
