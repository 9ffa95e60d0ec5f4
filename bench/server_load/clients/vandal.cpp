#include "clients/vandal.h"

namespace pimlet {
namespace {

template <class T>
constexpr T HIGHEST = std::numeric_limits<T>::max();
template <class T>
constexpr T LOWEST = std::numeric_limits<T>::lowest();

// Small numbers are foreign ids: other people's houses, letters, clients and leaderboard entries.
constexpr int32_t NUMBERS[] = {0, 0, 1, 1, 2, 3, 7, 40, -1, -2, -1000, 255, 32768, HIGHEST<int32_t>, LOWEST<int32_t>};
constexpr int16_t SHORT_NUMBERS[] = {0, 1, -1, 360, HIGHEST<int16_t>, LOWEST<int16_t>};
constexpr float FLOATS[] = {0, 1, -1e9f, 1e-42f, HIGHEST<float>, LOWEST<float>, INFINITY, -INFINITY, NAN};
const std::string TEXTS[] = {"",
                             " ",
                             std::string(3, '\0'),
                             "\xff\xfe\xc0\x80\xed\xa0\x80",
                             "<size=9999><color=red>{0}{}%s%n\\",
                             "one\nerror: two\r\x1b[2J",
                             "../SaveFileV5",
                             "/quit",
                             "/login guess",
                             "/kick 0",
                             "/expropriate 0",
                             "/roll 99999999999999999999",
                             std::string(32, 'a'),
                             std::string(2000, 'W')};

constexpr int MAX_ARGUMENTS = 5;
constexpr int MESSAGES_PER_FAVOURITE = 200;

} // namespace

Vandal::Vandal(const TownFacts& town, uint16_t port, int messagesPerFrame, uint64_t seed)
    : BareClient(town, port, {"<b>Vandal</b>\n", HIGHEST<int16_t>}),
      m_messagesPerFrame(messagesPerFrame),
      m_random(seed) {}

void Vandal::Act(double) {
    if (m_calls.empty()) {
        for (const auto& [type, place] : Town().places) {
            for (const uint8_t number : place.serverCalls) m_calls.push_back(AddressOf(place, number));
        }
    }
    for (int i = 0; i < m_messagesPerFrame; ++i) Attack();
}

void Vandal::Attack() {
    if (m_messagesSent++ % MESSAGES_PER_FAVOURITE == 0) m_favourite = m_random.Bits() % m_calls.size();
    if (m_random.Chance(0.05f)) {
        const Vec3 farAway = m_random.OnUnitSphere() * 60'000.0f;
        return SendPose(m_random.Chance(0.5f) ? AvatarId() : PickForeignId(), {farAway, AngleAxis(120, FORWARD)});
    }

    if (m_random.Chance(0.02f)) {
        WireWriter broadcast = StartMessage(MessageKind::Broadcast);
        WriteAwkwardValue(broadcast(static_cast<uint8_t>(m_random.Range(0, 6))));
        return Send(Channel::Reliable, broadcast);
    }

    Address address = m_random.Chance(0.5f) ? m_calls[m_favourite] : m_random.Pick(m_calls);
    if (m_random.Chance(0.1f)) address.objectId = PickForeignId();
    // That may be a call which only the server should make.
    if (m_random.Chance(0.05f)) address.number = static_cast<uint8_t>(m_random.Range(0, 32));

    // Bytes to spare are ignored, so a few values of any type fit most calls sooner or later.
    WireWriter message = StartMessage(MessageKind::Call);
    message(address);
    for (int i = 0; i < MAX_ARGUMENTS; ++i) WriteAwkwardValue(message);
    Send(m_random.Chance(0.9f) ? Channel::Reliable : Channel::Unreliable, message);
}

void Vandal::WriteAwkwardValue(WireWriter& message) {
    switch (m_random.Range(0, 8)) {
        case 0: message(m_random.Pick(SHORT_NUMBERS)); break;
        case 1: message(m_random.Pick(TEXTS)); break;
        case 2: message(m_random.Pick(FLOATS), m_random.Pick(FLOATS), m_random.Pick(FLOATS)); break;
        case 3: message(m_random.Chance(0.5f)); break;
        case 4: {
            const int16_t extreme = m_random.Pick(SHORT_NUMBERS);
            message(FurnitureLayout(m_random.Range(0, 50), {extreme, extreme, extreme, extreme, extreme, extreme}));
            break;
        }
        default: message(m_random.Pick(NUMBERS));
    }
}

uint32_t Vandal::PickForeignId() {
    return static_cast<uint32_t>(m_random.Range(0, static_cast<int>(AvatarId()) + 20));
}

} // namespace pimlet
