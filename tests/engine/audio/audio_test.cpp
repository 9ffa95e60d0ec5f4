#include "engine/audio/audio.h"

#include <gmock/gmock.h>

#include "engine/audio/install.h"
#include "engine/audio/sound_instance.h"
#include "engine/audio/sound_listener.h"
#include "sound_baker/baker.h"
#include "support/test_engine.h"

namespace pimlet {
namespace {

constexpr auto SOUNDS = R"(
Hum: {range: [2, 20], loop: 1, parameters: {speed: {volume: [0.5, 1]}}, layers: [{hum: 200}]}
Tune: {bus: Music, fadeOut: 1, layers: [{tone: A4, length: 1}, {tone: A4, at: 8, length: 2}]}
Hush: {duck: {Hum: 0.25}, fadeIn: 0.2, fadeOut: 0.2}
)";

// Speakers are looked for through the system's sound library alone, on a card that no machine has, so that every
// machine fails to find one as a machine without a sound card does. Set before the mixing library first reads it.
const bool s_noSoundCard = setenv("ALSOFT_DRIVERS", "alsa", 1) == 0 && setenv("ALSA_CARD", "NoSuchCard", 1) == 0;

class AudioTest : public testing::Test {
protected:
    static constexpr double FRAME = 0.02;

    AudioTest() {
        baker::BakeBanks(baker::ReadEffects(Node::Parse(SOUNDS), "test"), {m_folder, m_folder / "cache"});
        Audio::UseBankFolder(m_folder);
        m_camera.Add<SoundListener>();
    }

    // Lets time pass, and gives the level of the left and the right channel in the last frame.
    Vec2 Listen(double seconds) {
        std::vector<float> samples(2 * RoundToInt(FRAME * SoundInfo::SAMPLE_RATE));
        for (int frame = RoundToInt(seconds / FRAME); frame > 0; --frame) {
            m_engine.Step(1, FRAME);
            Audio::Render(samples);
        }
        Vec2 power;
        for (size_t i = 0; i < samples.size(); ++i) power[i % 2] += samples[i] * samples[i] / samples.size();
        return glm::sqrt(power);
    }

    // Over a whole turn of the hum's loop, so that two measurements compare.
    float Level() { return glm::length(Listen(1)); }

    TestEngine m_engine{{InstallAudio}};
    std::filesystem::path m_folder = m_engine.saves.Path();
    SceneObject& m_camera = SceneObject::Create("Camera");
};

TEST_F(AudioTest, APlacedSoundIsHeardOnItsSideAndFadesWithDistanceFromThePlayer) {
    Audio::Open(Audio::Output::Loopback);
    SceneObject& source = SceneObject::Create("Source");
    source.SetPosition({4, 0, 0});
    Audio::PlayOneShotAttached("event:/Hum", &source);
    Vec2 heard = Listen(0.2);
    EXPECT_GT(heard.y, 3 * heard.x);

    m_camera.SetRotation(FromYaw(180));
    heard = Listen(0.2);
    EXPECT_GT(heard.x, 3 * heard.y);

    source.SetPosition({21, 0, 0});
    EXPECT_LT(Level(), 1e-4);
    m_camera.Get<SoundListener>()->SetAttenuationObject(&source);
    EXPECT_GT(Level(), 0.02);
}

TEST_F(AudioTest, VolumeFollowsItsBusTheMasterParametersAndSnapshots) {
    Audio::Open(Audio::Output::Loopback);
    SoundInstance hum("Hum"), hush("Hush");
    hum.Start();
    Listen(1);
    const float full = Level();

    Audio::SetVolume(SoundBus::Music, 0);
    EXPECT_NEAR(Level() / full, 1, 0.02);
    Audio::SetVolume(*Audio::FindBus("vca:/Sfx"), 0.5f);
    EXPECT_NEAR(Level() / full, 0.5, 0.02);
    Audio::SetVolume(SoundBus::Sfx, 1);
    Audio::SetVolume(SoundBus::Master, 0.8f);
    hum.SetParameter("speed", 0);
    EXPECT_NEAR(Level() / full, 0.4, 0.02);
    hush.Start();
    EXPECT_NEAR(Level() / full, 0.1, 0.02);
    hush.Stop();
    EXPECT_NEAR(Level() / full, 0.4, 0.02);
}

TEST_F(AudioTest, WhatIsHeardOfALongSoundFollowsItsTimeline) {
    Audio::Open(Audio::Output::Loopback);
    SoundInstance tune("Tune");
    tune.Start();
    EXPECT_GT(Listen(0.5).x, 0.02);
    EXPECT_LT(Listen(7.4).x, 0.001);
    EXPECT_GT(Listen(0.2).x, 0.02);

    tune.SetTimelinePosition(3000);
    EXPECT_LT(Listen(0.1).x, 0.001);

    // The device missed four seconds, and has to catch up.
    m_engine.time.Advance(4);
    EXPECT_GT(Listen(1.1).x, 0.02);
    tune.Stop(SoundInstance::StopMode::Immediate);
    EXPECT_LT(Listen(0.1).x, 0.001);
}

TEST_F(AudioTest, WithNoDeviceTheTimelineRunsAndSoundsEnd) {
    EXPECT_TRUE(Audio::LoadBank("test"));
    EXPECT_FALSE(Audio::IsLoading());

    SoundInstance tune("Tune");
    tune.SetTimelinePosition(6000);
    tune.Start();
    Listen(3);
    EXPECT_EQ(tune.TimelinePosition(), 9000);
    EXPECT_TRUE(tune.IsPlaying());
    Listen(1.1);
    EXPECT_FALSE(tune.IsPlaying());

    tune.Start();
    tune.Stop();
    Listen(0.9);
    EXPECT_EQ(tune.TimelinePosition(), 900);
    EXPECT_TRUE(tune.IsPlaying());
    Listen(0.2);
    EXPECT_FALSE(tune.IsPlaying());
}

// The libraries' own complaints would come before it, on the standard error, many lines of them.
TEST(Speakers, WithoutASoundCardTheGameSaysSoInOneLineOfItsOwn) {
    ASSERT_TRUE(s_noSoundCard);
    TestEngine engine;
    testing::internal::CaptureStderr();
    Audio::Open(Audio::Output::Speakers);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(Audio::HasOutput());
    EXPECT_THAT(engine.TakeLog(LogLevel::Info), testing::Contains("[Audio] No sound device: the game is silent"));
    Audio::Close();
}

TEST_F(AudioTest, WhatDoesNotExistIsRefusedInContentAndHarmlessInCode) {
    EXPECT_THROW(Node::Parse("Humm").As<SoundEvent>(), ContentError);
    EXPECT_FALSE(Audio::LoadBank("missing"));

    SoundInstance missing("Humm");
    missing.Start();
    EXPECT_FALSE(missing.IsPlaying());

    const auto bank = m_folder / "test.bank";
    std::filesystem::resize_file(bank, std::filesystem::file_size(bank) / 2);
    Audio::UseBankFolder(m_folder);
    EXPECT_FALSE(Audio::HasEvent("Hum"));
    EXPECT_THAT(m_engine.TakeErrors(), testing::SizeIs(2));
}

} // namespace
} // namespace pimlet
