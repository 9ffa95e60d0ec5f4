#include "minigames/quiz/quiz_referee.h"

#include <bit>

#include "avatar/networked_pimlet.h"
#include "avatar/pimlet_spawner.h"
#include "engine/net/connection.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "minigames/quiz/quiz_mini_game_manager.h"

namespace pimlet {
namespace {

constexpr float ARENA_TOLERANCE = 0.01f;
// Beside a platform, the avatar's girth and a pose a moment old. The gap between two platforms is twice as wide, so
// one that leaps from platform to platform is over one or the other.
constexpr float PLATFORM_REACH = 0.6f;
// Below a platform's top by more than a step, an avatar is on its way down.
constexpr float FALL_DEPTH = 1;

} // namespace

void QuizReferee::Describe(Fields& fields) {
    fields("arena", m_arena)("maxQuestionCount", m_maxQuestionCount);
    fields("mediumStartRound", m_mediumStartRound)("hardStartRound", m_hardStartRound);
    fields("preparationDuration", m_preparationDuration)("startingDuration", m_startingDuration);
    fields("fallWindow", m_fallWindow)("transitionDuration", m_transitionDuration);
    fields("maxGameDuration", m_maxGameDuration)("endedDuration", m_endedDuration);
}

void QuizReferee::Start() {
    m_random = Random(std::bit_cast<uint64_t>(Clock::UtcNow().seconds));
    PimletSpawner* spawner = PimletSpawner::Instance();
    if (!spawner) return;
    spawner->OnDespawned.Connect(&m_quiz, [this](NetworkedPimlet&, int clientId) {
        m_quiz.m_participantsIds.Remove(clientId);
        m_quiz.m_eliminatedIds.Remove(clientId);
        m_awaitedJoins.Forget(clientId);
        m_joinLines.Forget(clientId);
    });
}

void QuizReferee::Stop() {
    if (PimletSpawner* spawner = PimletSpawner::Instance()) spawner->OnDespawned.Disconnect(&m_quiz);
}

void QuizReferee::Join(Connection& sender) {
    const int clientId = sender.ClientId();
    m_joinLines.Write(clientId, "[Quiz] Start Participating");
    if (CanJoin(clientId) && !TryAdmit(clientId)) m_awaitedJoins.Await(clientId, Clock::UnscaledTime() + JOIN_PATIENCE);
}

bool QuizReferee::CanJoin(int32_t clientId) const {
    if (!m_quiz.IsOpen() || m_quiz.IsFull() || m_quiz.ParticipantsIds().Contains(clientId)) return false;
    // Without an avatar there is nothing to fall, and no despawn to free the place.
    return NetworkedPimlet::Find(clientId) && !NetworkedPimlet::IsClientAfk(clientId);
}

// Only from the pad, as the server sees the avatar.
bool QuizReferee::TryAdmit(int32_t clientId) {
    if (!SeenByServer::IsIn(m_quiz.Contestant().JoinZone(), clientId, JOIN_REACH)) return false;
    SyncedList<int32_t>& participants = m_quiz.m_participantsIds;
    participants.Add(clientId);
    if (m_quiz.State() == QuizState::IDLE && participants.Count() == m_quiz.MinPlayerCount()) {
        Enter(QuizState::PREPARATION, m_preparationDuration);
    }
    return true;
}

// A join may come before the pose that brought the avatar onto the pad.
void QuizReferee::AdmitAwaitedJoins() {
    m_awaitedJoins.Settle([this](int32_t clientId) { return CanJoin(clientId); },
                          [this](int32_t clientId) { return TryAdmit(clientId); });
}

void QuizReferee::Leave(Connection& sender) {
    m_awaitedJoins.Forget(sender.ClientId());
    if (!m_quiz.IsOpen()) return;
    m_quiz.m_participantsIds.Remove(sender.ClientId());
    if (m_quiz.State() == QuizState::PREPARATION && m_quiz.ParticipantsIds().Count() < m_quiz.MinPlayerCount()) {
        Enter(QuizState::IDLE);
    }
}

void QuizReferee::Eliminate(Connection& sender) {
    if (m_quiz.IsUnderWay() && m_quiz.m_participantsIds.Remove(sender.ClientId())) {
        m_quiz.m_eliminatedIds.Add(sender.ClientId());
    }
}

void QuizReferee::Enter(QuizState state, float duration) {
    m_quiz.m_state = state;
    m_quiz.m_timer.Start(duration);
}

void QuizReferee::Enter(QuizRound round, float duration) {
    m_quiz.m_round = round;
    m_quiz.m_timer.Start(duration);
}

void QuizReferee::Update() {
    if (!m_awaitedJoins.IsEmpty()) AdmitAwaitedJoins();
    const bool timeIsUp = !m_quiz.Timer().IsRunning();
    switch (m_quiz.State()) {
        case QuizState::IDLE: break;
        case QuizState::PREPARATION:
            if (timeIsUp || m_quiz.IsFull()) ClosePreparation();
            break;
        case QuizState::STARTING:
            if (timeIsUp) StartGame();
            break;
        case QuizState::STARTED: UpdateStarted(); break;
        case QuizState::ENDED:
            if (timeIsUp) Reopen();
            break;
    }
}

void QuizReferee::ClosePreparation() {
    SyncedList<int32_t>& participants = m_quiz.m_participantsIds;
    for (int i = participants.Count() - 1; i >= 0; --i) {
        if (NetworkedPimlet::IsClientAfk(participants[i])) participants.RemoveAt(i);
    }
    if (participants.Count() < m_quiz.MinPlayerCount()) return Enter(QuizState::IDLE);

    m_wasMultiplayer = participants.Count() > 1;
    m_quiz.m_eliminatedIds.Clear();
    Enter(QuizState::STARTING, m_startingDuration);
}

void QuizReferee::StartGame() {
    Enter(QuizState::STARTED);
    m_timeElapsed = 0;
    m_roundNumber = 0;
    if (!m_quiz.m_questionSet) {
        Log::Error("QuizMiniGameManager has no QuizQuestionSet assigned.");
        return EndGame();
    }
    m_quiz.m_questionTotal = m_pool.Build(*m_quiz.m_questionSet, m_maxQuestionCount);
    StartQuestion();
}

// From STARTED only: until then a contestant may still be on the way from the pad to the platforms. Not during a
// reveal either: whoever falls then is on the way to the landing spot, and its report may come after its poses. The end
// of the reveal judges them all.
void QuizReferee::SendOffThoseOutsideTheArena() {
    SyncedList<int32_t>& participants = m_quiz.m_participantsIds;
    for (int i = participants.Count() - 1; i >= 0; --i) {
        const int32_t clientId = participants[i];
        if (SeenByServer::IsIn(m_arena.Get(), clientId, ARENA_TOLERANCE)) continue;
        Log::Info("[Quiz] Client {} is out of the game: the server sees it outside the arena", clientId);
        participants.RemoveAt(i);
        m_quiz.m_eliminatedIds.Add(clientId);
    }
}

void QuizReferee::UpdateStarted() {
    m_timeElapsed += Clock::DeltaTime();
    if (m_quiz.Round() != QuizRound::REVEAL) SendOffThoseOutsideTheArena();
    // When the last players fall together, the end of the reveal brings them back.
    const bool mayBeRestored = m_wasMultiplayer && m_quiz.Round() == QuizRound::REVEAL;
    if (m_timeElapsed > m_maxGameDuration || (m_quiz.ParticipantsIds().IsEmpty() && !mayBeRestored)) return EndGame();
    if (!m_quiz.Timer().IsRunning()) FinishRound();
}

void QuizReferee::FinishRound() {
    switch (m_quiz.Round()) {
        case QuizRound::INTRO: return Enter(QuizRound::SHOWING_QUESTION, m_quiz.AnswerDuration());
        case QuizRound::SHOWING_QUESTION:
            m_revealStartIds = m_quiz.ParticipantsIds().Items();
            return Enter(QuizRound::REVEAL, m_fallWindow);
        case QuizRound::REVEAL: return JudgeReveal();
        case QuizRound::TRANSITION: ++m_roundNumber; return StartQuestion();
    }
}

// One that fell is out as its own report would have it, and comes back if everybody fell. So is one that the server
// sees where its platform dropped: its game may not have shown it the reveal yet, and a client that withholds its fall
// gains nothing by it. One whose client has stopped did not stand at the reveal at all: it is out for good.
void QuizReferee::TakeOutThoseWhoDidNotStand() {
    const std::vector<int32_t> contestants = m_quiz.ParticipantsIds().Items();
    for (const int32_t clientId : contestants) {
        switch (FootingOf(clientId)) {
            case Footing::STANDS: break;
            case Footing::FELL:
                Log::Info("[Quiz] Client {} is out of the game: the server sees it fall", clientId);
                TakeOut(clientId);
                break;
            case Footing::HOVERS:
                Log::Info("[Quiz] Client {} is out of the game: the server sees it where its platform dropped",
                          clientId);
                TakeOut(clientId);
                break;
            case Footing::STOPPED:
                Log::Info("[Quiz] Client {} is out of the game: the server has not heard from it", clientId);
                TakeOut(clientId);
                std::erase(m_revealStartIds, clientId);
                break;
        }
    }
}

QuizReferee::Footing QuizReferee::FootingOf(int32_t clientId) const {
    const Connection* owner = m_quiz.Network().Server().Find(clientId);
    const double quiet = owner ? m_quiz.Network().Time().RunningTime() - owner->LastHeard() : 0;
    if (owner && !owner->IsLocalClient() && quiet > QUIET_LIMIT) return Footing::STOPPED;
    if (!SeenByServer::IsIn(m_arena.Get(), clientId, ARENA_TOLERANCE)) return Footing::FELL;
    const NetworkedPimlet* pimlet = NetworkedPimlet::Find(clientId);
    if (!pimlet) return Footing::FELL;
    const Vec3 at = pimlet->Object().Position();

    const std::vector<Ref<SceneObject>>& platforms = m_quiz.Contestant().Platforms();
    if (platforms.empty()) return Footing::STANDS;
    bool isAboveTheFloor = false;
    for (int slot = 0; slot < std::ssize(platforms); ++slot) {
        const Collider* floor = platforms[slot] ? platforms[slot]->Get<Collider>() : nullptr;
        if (!floor) continue;
        const float top = floor->WorldBounds().max.y;
        const Vec3 level{at.x, top - 0.01f, at.z};
        const bool isOver = glm::distance(floor->ClosestPoint(level), level) <= PLATFORM_REACH;
        isAboveTheFloor |= at.y > top - FALL_DEPTH;
        if (isOver && at.y > top - FALL_DEPTH && m_quiz.IsCorrectSlot(slot)) return Footing::STANDS;
    }
    return isAboveTheFloor ? Footing::HOVERS : Footing::FELL;
}

void QuizReferee::TakeOut(int32_t clientId) {
    if (m_quiz.m_participantsIds.Remove(clientId)) m_quiz.m_eliminatedIds.Add(clientId);
}

void QuizReferee::JudgeReveal() {
    TakeOutThoseWhoDidNotStand();
    const int standing = m_quiz.ParticipantsIds().Count();
    if (m_wasMultiplayer && standing == 0) RestoreThoseWhoFellLast();
    if ((m_wasMultiplayer && standing <= 1) || m_roundNumber + 1 >= m_maxQuestionCount) return EndGame();
    Enter(QuizRound::TRANSITION, m_transitionDuration);
}

void QuizReferee::RestoreThoseWhoFellLast() {
    for (int32_t clientId : m_revealStartIds) {
        if (m_quiz.m_eliminatedIds.Remove(clientId)) m_quiz.m_participantsIds.Add(clientId);
    }
}

void QuizReferee::StartQuestion() {
    const std::optional<int> index = m_roundNumber < m_maxQuestionCount ? PickQuestion() : std::nullopt;
    if (!index) return EndGame();
    m_quiz.m_currentQuestionSetIndex = *index;
    m_quiz.m_questionNumber = m_roundNumber + 1;
    m_quiz.m_answerSeed = m_random.Range(1, std::numeric_limits<int32_t>::max());
    Enter(QuizRound::INTRO, m_quiz.QuestionIntroDuration());
}

std::optional<int> QuizReferee::PickQuestion() {
    if (!m_forcedNextQuestion) return m_pool.Pick(MaxAllowedDifficulty(), m_random);
    m_pool.MarkAsked(*m_forcedNextQuestion);
    return std::exchange(m_forcedNextQuestion, std::nullopt);
}

QuizDifficulty QuizReferee::MaxAllowedDifficulty() const {
    if (m_roundNumber >= m_hardStartRound) return QuizDifficulty::HARD;
    return m_roundNumber >= m_mediumStartRound ? QuizDifficulty::MEDIUM : QuizDifficulty::EASY;
}

void QuizReferee::Reopen() {
    m_quiz.m_participantsIds.Clear();
    m_quiz.m_eliminatedIds.Clear();
    m_quiz.m_currentQuestionSetIndex = -1;
    Enter(QuizState::IDLE);
}

} // namespace pimlet
