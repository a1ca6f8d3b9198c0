/*
 * Drives AudioService through the service locator and checks what reaches its music voice, its
 * effect voices, the log and the device store. A test calls Start, registers clips by path where
 * it plays any, and then moves time itself: a clip ends only when Step has advanced the frame
 * clock past its length. Refusals are checked twice over, by the false result and by the coloured
 * log line, which is why the fixture turns information lines on. The stored mute flags are read
 * during Start, so a test that wants them set writes them first.
 */
#include "game/services/audio/audio_service.h"

#include "audio_fixture.h"
#include "engine/core/scene.h"
#include "game/services/core/log_color.h"
#include "game/services/persistence/persistence.h"

using audio_service_test::AudioTest;

namespace {
// The group tests tell the two clips apart by length alone. After 15 frames of 1/60 s, 0.25 s have
// passed: the 0.08 s click is over while the 0.61 s coin still sounds.
const char* kClick = "Audio/ButtonClick";  // 0.08 s
const char* kLong = "Audio/coin 4";        // 0.61 s
}  // namespace

class AudioServiceTest : public AudioTest {
 protected:
  // Registers Persistence and AudioService and initializes them, as the start-up does.
  AudioService& Start() {
    // Both services are registered before Initialize runs. The locator owns them from here on, so
    // treat the returned reference as good only until ServiceLocator::Reset.
    ServiceLocator::RegisterService(std::make_unique<Persistence>());
    auto& service = ServiceLocator::RegisterService(std::make_unique<AudioService>());
    ServiceLocator::Initialize();
    return service;
  }
  // The service logs its refusals in yellow under its own class name. Logged compares the whole
  // line, so a change to the wording, prefix or colour fails the test.
  std::string Yellow(const std::string& message) {
    return Colored("AudioService", message, LogColor::YELLOW);
  }
};

TEST_F(AudioServiceTest, InitCreatesThePersistentPlayerWithMusicAndOneEffectVoice) {
  AudioService& audio = Start();
  EXPECT_TRUE(Logged(Colored("AudioService", "Initialization of Audio Service", LogColor::WHITE)));
  engine::GameObject* player = audio.audioPlayerGO();
  ASSERT_TRUE(player);
  EXPECT_EQ(player->name(), "Audio Player");
  // The search compares transform addresses, so it proves that this very object is a persistent
  // root, not just one with the same name.
  const auto& roots = engine::Scene::Active().persistentRoots();
  EXPECT_NE(std::find(roots.begin(), roots.end(), &player->transform()), roots.end());
  // One source for music and one for effects; further effect voices are added to the same object
  // on demand.
  EXPECT_EQ(player->GetComponents<engine::AudioSource>().size(), 2u);
  EXPECT_EQ(audio.effectAudioSources().size(), 1u);
  EXPECT_EQ(audio.musicAudioSource()->gameObject().name(), "Audio Player");
  EXPECT_FALSE(audio.IsMusicMuted());
  EXPECT_FALSE(audio.IsEffectsMuted());
}

TEST_F(AudioServiceTest, RegisterAudiosLoadsWhatExistsAndReplacesTheGroups) {
  AudioService& audio = Start();
  AudioService::AudioGroups groups = {{"coins", {"Audio/coin 1", "Audio/coin 2"}}};
  // Three paths leave one clip: the missing file is skipped with a red line, and the repeated
  // click is reported but kept once.
  audio.RegisterAudios({kClick, "Audio/nothing here", kClick}, &groups);
  EXPECT_EQ(audio.audioClips().size(), 1u);
  EXPECT_TRUE(audio.audioClips().contains(kClick));
  EXPECT_TRUE(Logged(
      Colored("AudioService", "Audio file can not found: Audio/nothing here", LogColor::RED)));
  EXPECT_TRUE(log_.Contains("registered twice: Audio/ButtonClick"));
  EXPECT_EQ(audio.audioGroups(), groups);
  // Groups and clips behave differently on a second call: the group map is replaced even when it
  // is left out, while clips already registered stay.
  audio.RegisterAudios({});
  EXPECT_TRUE(audio.audioGroups().empty()) << "no map given means no groups";
  EXPECT_EQ(audio.audioClips().size(), 1u) << "clips stay registered";
}

TEST_F(AudioServiceTest, PlayMusicLoopsARegisteredClipAndRefusesAnUnknownOne) {
  AudioService& audio = Start();
  audio.RegisterAudios({kClick});
  EXPECT_FALSE(audio.PlayMusic("Audio/none", 1.f));
  EXPECT_TRUE(Logged(Yellow("Audio Clips does not contain a clip with the key : Audio/none")));
  EXPECT_FALSE(audio.musicAudioSource()->isPlaying());

  // The refused call above has left the voice idle, so everything read from it below comes from
  // this call.
  EXPECT_TRUE(audio.PlayMusic(kClick, 0.4f));
  engine::AudioSource* music = audio.musicAudioSource();
  EXPECT_EQ(music->clip()->name(), kClick);
  EXPECT_FLOAT_EQ(music->volume(), 0.4f);
  EXPECT_TRUE(music->loop());
  // 30 frames are 0.5 s, about six times the length of the 0.08 s click, so only looping can keep
  // the voice playing.
  Step(30);  // far past the clip's end
  EXPECT_TRUE(music->isPlaying());

  EXPECT_TRUE(audio.PauseMusic());
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(audio.UnPauseMusic());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(audio.StopMusic());
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioServiceTest, StoredMuteSwitchesRefuseToPlayWithTheirMessages) {
  // These must be in the store before Start, since initialization is when the service reads them.
  // The text form is the one MuteMusic and MuteEffects write.
  engine::DeviceStore::SetString("music_muted", "true");
  engine::DeviceStore::SetString("effects_muted", "true");
  AudioService& audio = Start();
  AudioService::AudioGroups groups = {{"clicks", {kClick}}};
  audio.RegisterAudios({kClick}, &groups);
  EXPECT_TRUE(audio.IsMusicMuted());
  EXPECT_TRUE(audio.IsEffectsMuted());
  EXPECT_FALSE(audio.musicAudioSource()->mute()) << "the stored switch does not mute the voice";

  EXPECT_FALSE(audio.PlayMusic(kClick, 1.f));
  EXPECT_TRUE(Logged(Yellow("Music is muted but you are still trying to play it")));
  EXPECT_FALSE(audio.PlayEffect(kClick, 1.f, 1.f));
  EXPECT_TRUE(Logged(Yellow("Effects are muted but you are still trying to play it")));
  const std::string groupRefusal =
      "Effects are muted but you are still trying to play one with from the group : clicks";
  EXPECT_FALSE(audio.PlayRandomEffectFromGroup("clicks", 1.f, 1.f));
  EXPECT_TRUE(Logged(Yellow(groupRefusal)));
  // Both group calls log the same refusal. Without clearing, the line from the random call would
  // satisfy the check for the indexed one.
  log_.Clear();
  EXPECT_FALSE(audio.PlayEffectFromGroup("clicks", 0, 1.f, 1.f));
  EXPECT_TRUE(Logged(Yellow(groupRefusal)));
  EXPECT_FALSE(audio.musicAudioSource()->isPlaying());
  EXPECT_FALSE(audio.effectAudioSources()[0]->isPlaying());
}

TEST_F(AudioServiceTest, MuteSwitchesAreStoredAsJsonFlagsAndReadByTheNextRun) {
  {
    // The reference lives in its own block because the locator is reset below, after which it must
    // not be used.
    AudioService& audio = Start();
    EXPECT_TRUE(audio.MuteMusic(true));
    EXPECT_TRUE(audio.musicAudioSource()->mute());
    EXPECT_TRUE(audio.MuteEffects(false));
  }
  EXPECT_EQ(engine::DeviceStore::GetString("music_muted"), "true");
  EXPECT_EQ(engine::DeviceStore::GetString("effects_muted"), "false");

  // Runtime and services are reset but the store stays open, so the second Start sees what the
  // first run saved.
  engine::Runtime::Get().Reset();
  ServiceLocator::Reset();
  AudioService& next = Start();
  EXPECT_TRUE(next.IsMusicMuted());
  EXPECT_FALSE(next.IsEffectsMuted());
  next.MuteMusic(false);
  EXPECT_EQ(engine::DeviceStore::GetString("music_muted"), "false");
  EXPECT_FALSE(next.musicAudioSource()->mute());
}

TEST_F(AudioServiceTest, EffectVoiceIsReusedAtTheSamePitchAndAddedForAnother) {
  AudioService& audio = Start();
  audio.RegisterAudios({kLong});
  // The voice made at initialization is idle, so the first effect takes it and the count stays at
  // one.
  ASSERT_TRUE(audio.PlayEffect(kLong, 1.f, 1.f));
  ASSERT_EQ(audio.effectAudioSources().size(), 1u);
  EXPECT_TRUE(audio.effectAudioSources()[0]->isPlaying());

  EXPECT_TRUE(audio.PlayEffect(kLong, 1.f, 1.f));
  EXPECT_EQ(audio.effectAudioSources().size(), 1u) << "playing at the same pitch: shared";
  // Pitch belongs to the voice, not to the single shot, so changing it on a busy voice would bend
  // the sound already playing. A different pitch therefore needs a second voice.
  EXPECT_TRUE(audio.PlayEffect(kLong, 0.5f, 1.2f));
  ASSERT_EQ(audio.effectAudioSources().size(), 2u) << "busy at another pitch: a new voice";
  EXPECT_FLOAT_EQ(audio.effectAudioSources()[1]->pitch(), 1.2f);
  EXPECT_FLOAT_EQ(audio.effectAudioSources()[0]->pitch(), 1.f);
  // Three sources are the music voice plus two effect voices.
  EXPECT_EQ(audio.audioPlayerGO()->GetComponents<engine::AudioSource>().size(), 3u);

  Step(60);  // every one-shot has ended
  // Both voices are idle after one second, as the coin lasts 0.61 s at pitch 1 and less at 1.2.
  // The first one is taken and its pitch rewritten from 1 to 1.7.
  EXPECT_TRUE(audio.PlayEffect(kLong, 1.f, 1.7f));
  EXPECT_EQ(audio.effectAudioSources().size(), 2u) << "an idle voice is taken whatever its pitch";
  EXPECT_FLOAT_EQ(audio.effectAudioSources()[0]->pitch(), 1.7f);
}

TEST_F(AudioServiceTest, MuteEffectsMutesExistingVoicesOnly) {
  AudioService& audio = Start();
  audio.RegisterAudios({kLong});
  audio.PlayEffect(kLong, 1.f, 1.f);
  // No frame is stepped between the two plays, so the first voice is still busy at pitch 1 and
  // pitch 2 forces a second one.
  audio.PlayEffect(kLong, 1.f, 2.f);
  ASSERT_EQ(audio.effectAudioSources().size(), 2u);
  audio.MuteEffects(true);
  for (const auto& voice : audio.effectAudioSources()) EXPECT_TRUE(voice->mute());
  EXPECT_FALSE(audio.PlayEffect(kLong, 1.f, 3.f));
  EXPECT_EQ(audio.effectAudioSources().size(), 2u) << "a refused call takes no voice";
  audio.MuteEffects(false);
  // Still no frame has passed: the voices are busy at pitches 1 and 2, so pitch 3 gets a third
  // voice, which must start unmuted.
  audio.PlayEffect(kLong, 1.f, 3.f);
  ASSERT_EQ(audio.effectAudioSources().size(), 3u);
  EXPECT_FALSE(audio.effectAudioSources()[2]->mute());
  EXPECT_FALSE(audio.effectAudioSources()[0]->mute());
}

TEST_F(AudioServiceTest, GroupPlaysPickTheirClipAndReportBadGroupsAndIndices) {
  AudioService& audio = Start();
  AudioService::AudioGroups groups = {
      {"mixed", {kClick, kLong}}, {"ghost", {"Audio/unregistered"}}, {"empty", {}}};
  audio.RegisterAudios({kClick, kLong}, &groups);
  engine::AudioSource& voice = *audio.effectAudioSources()[0];

  struct Case {
    int index;
    bool stillPlayingAfterQuarterSecond;
  };
  // Each round ends with 60 more frames so that the voice is idle again before the next index is
  // tried.
  for (const Case c : {Case{0, false}, Case{1, true}}) {
    EXPECT_TRUE(audio.PlayEffectFromGroup("mixed", c.index, 1.f, 1.f));
    Step(15);
    EXPECT_EQ(voice.isPlaying(), c.stillPlayingAfterQuarterSecond) << c.index;
    Step(60);
  }

  // Two members make 0 and 1 the valid indices, so 2 is the first past the end and -1 the last
  // before the start.
  EXPECT_FALSE(audio.PlayEffectFromGroup("mixed", 2, 1.f, 1.f));
  EXPECT_FALSE(audio.PlayEffectFromGroup("mixed", -1, 1.f, 1.f));
  EXPECT_TRUE(log_.Contains("has no clip at index 2"));
  EXPECT_FALSE(audio.PlayRandomEffectFromGroup("empty", 1.f, 1.f));
  EXPECT_FALSE(voice.isPlaying());

  EXPECT_FALSE(audio.PlayRandomEffectFromGroup("none", 1.f, 1.f));
  EXPECT_TRUE(Logged(Yellow("Audio Groups does not contain a group with the key : none")));
  log_.Clear();
  EXPECT_FALSE(audio.PlayEffectFromGroup("none", 0, 1.f, 1.f));
  EXPECT_TRUE(Logged(Yellow("Audio Groups does not contain a group with the key : none")));

  // The group exists, so the call reports success even though its clip is not registered.
  EXPECT_TRUE(audio.PlayRandomEffectFromGroup("ghost", 1.f, 1.f));
  EXPECT_TRUE(
      Logged(Yellow("Audio Clips does not contain a clip with the key : Audio/unregistered")));
}

TEST_F(AudioServiceTest, RandomGroupPlayDrawsEveryMember) {
  AudioService& audio = Start();
  AudioService::AudioGroups groups = {{"mixed", {kClick, kLong}}};
  audio.RegisterAudios({kClick, kLong}, &groups);
  engine::AudioSource& voice = *audio.effectAudioSources()[0];
  // Counts the draws that picked the coin: only that clip is still sounding after a quarter
  // second.
  int longOnes = 0;
  constexpr int kDraws = 40;
  for (int i = 0; i < kDraws; ++i) {
    ASSERT_TRUE(audio.PlayRandomEffectFromGroup("mixed", 1.f, 1.f));
    Step(15);
    if (voice.isPlaying()) ++longOnes;
    Step(60);
  }
  // An even pick would give about 20 of 40. The strict bounds accept 6 to 34, wide enough for
  // chance while still failing if one member is nearly always chosen.
  EXPECT_GT(longOnes, 5);
  EXPECT_LT(longOnes, kDraws - 5);
}
