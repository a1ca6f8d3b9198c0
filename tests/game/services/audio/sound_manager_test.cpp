/*
 * Tests SoundManagerScript, which plays background tracks from a shuffle bag on a music voice and
 * sound effects on ten voices of its own. Make builds a manager and enables it, which starts the
 * first track at once; the effect voices and the stored switches follow on the first stepped
 * frame. Fades move the music voice's own volume, while the on/off switches move mixer parameters
 * in decibels and are mirrored in the device store. The effect voices and the PlayBG event are
 * static, so tests reach them without an instance.
 */
#include "game/services/audio/sound_manager_script.h"

#include <functional>
#include <limits>
#include <set>

#include "audio_fixture.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "game/services/audio/register_audio_components.h"

using audio_service_test::AudioTest;
using engine::AudioSource;
using engine::Mixer;

class SoundManagerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    mixer = std::make_unique<Mixer>();
    // Clock drive makes voices on this mixer advance with the stepped frames, so fades and track
    // ends can be counted in frames.
    mixer->SetDrive(Mixer::Drive::Clock);
    ASSERT_TRUE(mixer->LoadLayout(engine::AudioDevice::kLayoutPath));
  }
  void TearDown() override {
    AudioTest::TearDown();  // the voices go before their mixer
    mixer.reset();
  }

  // A manager as content would set it up: its music voice (silent until faded in) on the
  // same object. Enabled at once, so the first track is on.
  SoundManagerScript& Make(std::vector<engine::AudioClipPtr> tracks) {
    // The object starts inactive so that mixer, voice and tracks are all in place before the
    // manager is enabled by SetActive below.
    engine::GameObject* object = engine::Scene::Active().CreateInactiveObject("SoundManager");
    auto* bg = object->AddComponent<AudioSource>(*mixer);
    bg->setVolume(0.f);
    bg->setOutputAudioMixerGroup(mixer->FindGroup("Music"));
    auto* manager = object->AddComponent<SoundManagerScript>();
    manager->audioMixer = mixer.get();
    manager->bgAudioSource = bg;
    manager->bgMusicFiles = std::move(tracks);
    object->SetActive(true);
    return *manager;
  }
  float Level(const char* parameter) const {
    // 1234 is no level a test expects, so a read that fails to write db cannot pass for 0 or -80
    // dB.
    float db = 1234.f;
    EXPECT_TRUE(mixer->GetFloat(parameter, db));
    return db;
  }

  // Separate from the device's main mixer, so tests may change its levels freely. It has to
  // outlive the voices created on it, which sets the order in TearDown.
  std::unique_ptr<Mixer> mixer;
};

TEST_F(SoundManagerTest, FirstFrameMakesTheTenEffectVoicesOnTheSfxGroup) {
  SoundManagerScript& manager = Make({Clip(5.f)});
  EXPECT_EQ(manager.gameObject().GetComponents<AudioSource>().size(), 1u)
      << "voices come on frame one";
  SoundManagerScript::playEffect(SFXName::ButtonClick);  // no voices yet: nothing happens
  Step();
  const auto voices = manager.gameObject().GetComponents<AudioSource>();
  // Ten effect voices plus the music voice.
  ASSERT_EQ(voices.size(), 11u);
  const auto& roots = engine::Scene::Active().persistentRoots();
  EXPECT_NE(std::find(roots.begin(), roots.end(), &manager.transform()), roots.end());
  // Order matters: entry i is the clip expected on voice i. Other tests depend on the same order,
  // such as index 7 for NewHighScore.
  const char* files[] = {"ButtonClick",
                         "coin 1",
                         "coin 2",
                         "coin 3",
                         "coin 4",
                         "earn coins watch video_new_character_gift appear button",
                         "extra coins gift unlock",
                         "NewHighScore",
                         "powerUp",
                         "Explosion5"};
  for (int i = 0; i < SoundManagerScript::kEffectCount; ++i) {
    AudioSource* voice = SoundManagerScript::_audioSourcesArray[i].get();
    ASSERT_TRUE(voice) << i;
    ASSERT_TRUE(voice->clip()) << files[i];
    EXPECT_EQ(voice->clip()->name(), std::string("Audio/") + files[i]);
    EXPECT_EQ(voice->outputAudioMixerGroup().path(), "Master/SFX");
  }
}

TEST_F(SoundManagerTest, PlayEffectPlaysTheNamedVoiceOnceAndRejectsTheCount) {
  Make({Clip(5.f)});
  Step();
  AudioSource* highScore = SoundManagerScript::_audioSourcesArray[7].get();
  EXPECT_FALSE(highScore->isPlaying());
  SoundManagerScript::playEffect(SFXName::NewHighScore);
  EXPECT_TRUE(highScore->isPlaying());
  EXPECT_FALSE(SoundManagerScript::_audioSourcesArray[0]->isPlaying());
  Step(2 * 60);  // the 1.9 s fanfare is over and does not repeat
  EXPECT_FALSE(highScore->isPlaying());
  // TotalAudioClips has the value 10, one past the last voice at index 9, so it must be refused
  // with a log line instead of being used as an index.
  SoundManagerScript::playEffect(SFXName::TotalAudioClips);
  EXPECT_TRUE(log_.Contains("No sound effect 10"));
}

TEST_F(SoundManagerTest, StoredSwitchesSetTheMixerOnTheFirstFrame) {
  struct Case {
    int sfxStored;  // -1: absent
    int musicStored;
    float sfxDb, musicDb;
  };
  // An absent switch counts as on, giving 0 dB; a stored 1 gives 0 dB and a stored 0 gives -80 dB.
  // The last two cases are mirrored to catch the two keys being mixed up.
  const Case cases[] = {{-1, -1, 0.f, 0.f}, {0, 1, -80.f, 0.f}, {1, 0, 0.f, -80.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sfxStored << " " << c.musicStored);
    engine::DeviceStore::DeleteAll();
    if (c.sfxStored >= 0) engine::DeviceStore::SetInt("sfxVolume", c.sfxStored);
    if (c.musicStored >= 0) engine::DeviceStore::SetInt("musicVolume", c.musicStored);
    // Both levels start at -20 dB, which is neither on nor off, so the values checked below must
    // have been set by the manager's first frame.
    mixer->SetFloat("sfxVol", -20.f);
    mixer->SetFloat("musicVol", -20.f);
    SoundManagerScript& manager = Make({Clip(5.f)});
    Step();
    EXPECT_EQ(Level("sfxVol"), c.sfxDb);
    EXPECT_EQ(Level("musicVol"), c.musicDb);
    // The manager's own fields hold 1 for on and 0 for off, while the mixer holds decibels: 0 dB
    // pairs with 1, and -80 dB with 0.
    EXPECT_EQ(manager.sfxVolume, c.sfxDb == 0.f ? 1.f : 0.f);
    EXPECT_EQ(manager.musicVolume, c.musicDb == 0.f ? 1.f : 0.f);
    // Whatever the start, the store now says what the mixer does (the settings buttons read it).
    EXPECT_EQ(engine::DeviceStore::GetInt("sfxVolume", -1), c.sfxDb == 0.f ? 1 : 0);
    EXPECT_EQ(engine::DeviceStore::GetInt("musicVolume", -1), c.musicDb == 0.f ? 1 : 0);
    // The old manager goes before the next round makes its own, so two of them never work on the
    // shared mixer and static voices.
    engine::GameObject::Destroy(&manager.gameObject());
    Step();
  }
}

// A switch that holds anything but 0 or 1 (a text, a huge float, another number) comes back
// on, is stored as on, and says so.
TEST_F(SoundManagerTest, StoredSwitchesOutOfRangeAreResetToOnWithALine) {
  // The stored type counts as well as the number: the float 0.0 is not accepted as the integer 0,
  // so it too comes back as on.
  const std::function<void()> stores[] = {
      [] { engine::DeviceStore::SetString("musicVolume", "abc"); },
      [] { engine::DeviceStore::SetFloat("musicVolume", std::numeric_limits<float>::infinity()); },
      [] { engine::DeviceStore::SetFloat("musicVolume", 0.0f); },
      [] { engine::DeviceStore::SetInt("musicVolume", 7); },
      [] { engine::DeviceStore::SetInt("musicVolume", -1); },
  };
  for (std::size_t i = 0; i < std::size(stores); ++i) {
    SCOPED_TRACE(i);
    engine::DeviceStore::DeleteAll();
    stores[i]();
    // The rounds expect the same line, so the log is emptied to keep an earlier round from
    // satisfying this one.
    log_.Clear();
    mixer->SetFloat("musicVol", -20.f);
    SoundManagerScript& manager = Make({Clip(5.f)});
    Step();
    EXPECT_EQ(Level("musicVol"), 0.f);
    EXPECT_EQ(manager.musicVolume, 1.f);
    // Checking the type shows that the entry was really rewritten as an integer, and not just
    // converted while being read.
    EXPECT_EQ(engine::DeviceStore::TypeOf("musicVolume"), engine::DeviceStore::ValueType::Int);
    EXPECT_EQ(engine::DeviceStore::GetInt("musicVolume", -1), 1);
    EXPECT_TRUE(log_.Contains("\"musicVolume\" holds no 0 or 1"));
    // Only the spoiled key is reported. The other one is absent, which means on and needs no line.
    EXPECT_FALSE(log_.Contains("\"sfxVolume\" holds"));
    engine::GameObject::Destroy(&manager.gameObject());
    Step();
  }
}

TEST_F(SoundManagerTest, TogglesFlipBetweenFullAndSilentAndStoreTheChoice) {
  SoundManagerScript& manager = Make({Clip(5.f)});
  Step();
  // Pairs each toggle with its mixer parameter and its store key, whose names differ, so one loop
  // can check both switches.
  struct Case {
    void (SoundManagerScript::*toggle)();
    const char* parameter;
    const char* key;
  };
  for (const Case& c : {Case{&SoundManagerScript::ToggleMusic, "musicVol", "musicVolume"},
                        Case{&SoundManagerScript::ToggleSFX, "sfxVol", "sfxVolume"}}) {
    SCOPED_TRACE(c.parameter);
    (manager.*c.toggle)();
    EXPECT_EQ(Level(c.parameter), -80.f);
    EXPECT_EQ(engine::DeviceStore::GetInt(c.key, -1), 0);
    (manager.*c.toggle)();
    EXPECT_EQ(Level(c.parameter), 0.f);
    EXPECT_EQ(engine::DeviceStore::GetInt(c.key, -1), 1);
    // Only exactly -80 counts as off: anything else is switched off.
    mixer->SetFloat(c.parameter, -79.5f);
    (manager.*c.toggle)();
    EXPECT_EQ(Level(c.parameter), -80.f);
  }
  // Neither toggle may touch the master level, which would silence music and effects together.
  EXPECT_EQ(Level("masterVol"), 0.f);
}

TEST_F(SoundManagerTest, TracksComeFromAShuffleBag) {
  constexpr int kTracks = 3;
  std::vector<engine::AudioClipPtr> tracks;
  // At 0.05 s a track lasts three frames, so the twelve starts collected below need only a few
  // dozen frames.
  for (int i = 0; i < kTracks; ++i) tracks.push_back(Clip(0.05f, "track" + std::to_string(i)));
  SoundManagerScript& manager = Make(tracks);
  // A track starts when the clip changes or, when a new cycle begins with the track that
  // ended the last one, when its position jumps back.
  AudioSource& bg = *manager.bgAudioSource;
  // The first track is already playing when Make returns, so it is recorded before the loop looks
  // for changes.
  std::vector<std::string> order = {bg.clip()->name()};
  std::int64_t last = bg.timeSamples();
  while (order.size() < 4 * kTracks) {
    const auto before = bg.clip();
    Step();
    if (bg.clip() != before || bg.timeSamples() < last) order.push_back(bg.clip()->name());
    last = bg.timeSamples();
    // Ends the test if tracks stop advancing; otherwise the loop would never finish.
    ASSERT_LT(engine::Time::frameCount(), 400);
  }
  for (int cycle = 0; cycle < 4; ++cycle) {
    // The twelve starts are cut into groups of three, so cycle 1 covers entries 3 to 5. A set of
    // size three means that no track was repeated within the cycle.
    const std::set<std::string> seen(order.begin() + cycle * kTracks,
                                     order.begin() + (cycle + 1) * kTracks);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kTracks)) << "cycle " << cycle;
  }
}

TEST_F(SoundManagerTest, AnEndedTrackIsFollowedOnTheNextFrameWithAFadeIn) {
  SoundManagerScript& manager = Make({Clip(10.f, "a"), Clip(10.f, "b")});
  AudioSource& bg = *manager.bgAudioSource;
  ASSERT_TRUE(bg.isPlaying());
  // The opening fade-in: from the voice's silent start to full over half a second.
  Step(15);
  // 15 frames are 0.25 s, half of the fade, so the volume must lie clearly between silent and
  // full.
  EXPECT_GT(bg.volume(), 0.3f);
  EXPECT_LT(bg.volume(), 1.f);
  // Makes 31 frames in all, one more than the 30 that half a second takes.
  Step(16);
  EXPECT_FLOAT_EQ(bg.volume(), 1.f);
  // The track runs out within the next frame; it is silenced first to see the next fade-in.
  bg.setTime(bg.clip()->length() - 0.01f);
  bg.setVolume(0.f);
  const auto ended = bg.clip();
  Step();
  EXPECT_TRUE(bg.isPlaying());
  // With two tracks and one already drawn, the bag holds only the other, so this does not depend
  // on chance.
  EXPECT_NE(bg.clip(), ended) << "the bag gives the other track";
  // One frame is about 0.017 s, so a position below 0.02 s means the new track began within the
  // frame just stepped.
  EXPECT_LT(bg.time(), 0.02f);
  Step(15);
  EXPECT_GT(bg.volume(), 0.3f);
  EXPECT_LT(bg.volume(), 1.f);
  Step(16);
  EXPECT_FLOAT_EQ(bg.volume(), 1.f);
}

TEST_F(SoundManagerTest, FadeOutOverFadeDurationThenPause) {
  SoundManagerScript& manager = Make({Clip(30.f)});
  AudioSource& bg = *manager.bgAudioSource;
  // 40 frames are about 0.67 s, enough for the half-second opening fade to finish and the fade-out
  // to start from full volume.
  Step(40);
  ASSERT_FLOAT_EQ(bg.volume(), 1.f);
  SoundManagerScript::PlayBG.Invoke(false);
  EXPECT_FALSE(manager.shouldPlayBG);
  Step(2 * 60);
  // Two of the fade's four seconds have passed. The wide bounds only require it to be under way,
  // not to follow a certain curve.
  EXPECT_GT(bg.volume(), 0.05f);
  EXPECT_LT(bg.volume(), 0.95f);
  EXPECT_TRUE(bg.isPlaying());
  // Brings the total to 242 frames, two more than the 240 that four seconds take.
  Step(2 * 60 + 2);
  EXPECT_EQ(bg.volume(), 0.f);
  EXPECT_FALSE(bg.isPlaying());
  // An unchanged position over the next 30 frames shows that the voice is held in place and not
  // silently running on.
  const float heldAt = bg.time();
  Step(30);
  EXPECT_FALSE(bg.isPlaying()) << "no new track while music should not play";
  EXPECT_EQ(bg.time(), heldAt);
  // Asked to play again, the paused voice starts and fades in.
  manager.PlayBGMusic(true);
  EXPECT_TRUE(bg.isPlaying());
  Step(32);
  EXPECT_FLOAT_EQ(bg.volume(), 1.f);
}

TEST_F(SoundManagerTest, PlayDuringTheFadeOutLetsItFinishThenTheNextTrackFadesIn) {
  auto a = Clip(30.f, "a");
  auto b = Clip(30.f, "b");
  SoundManagerScript& manager = Make({a, b});
  AudioSource& bg = *manager.bgAudioSource;
  Step(40);
  const auto playing = bg.clip();
  manager.PlayBGMusic(false);
  Step(60);
  const float midFade = bg.volume();
  // Asking for music now only sets the flag. The running fade is not cancelled, so the volume
  // keeps falling below midFade.
  manager.PlayBGMusic(true);
  EXPECT_TRUE(manager.shouldPlayBG);
  Step(60);
  EXPECT_LT(bg.volume(), midFade) << "the fade-out goes on";
  // The fade ends 4 s after it began and pauses the voice; the frame after, the other track
  // begins.
  int frames = 120;
  // Counts on from the 120 frames already stepped until the voice pauses. The limit of 300 stops
  // the loop if the fade never ends.
  while (bg.isPlaying() && frames < 300) {
    EXPECT_EQ(bg.clip(), playing);
    Step();
    ++frames;
  }
  // Four seconds at 60 frames a second are 240; the margin of two allows for rounding of the frame
  // time.
  EXPECT_NEAR(frames, 240, 2);
  EXPECT_EQ(bg.clip(), playing);
  EXPECT_EQ(bg.volume(), 0.f);
  Step();
  EXPECT_NE(bg.clip(), playing);
  EXPECT_TRUE(bg.isPlaying());
  Step(15);
  EXPECT_GT(bg.volume(), 0.3f);
  EXPECT_LT(bg.volume(), 1.f);
  Step(16);
  EXPECT_FLOAT_EQ(bg.volume(), 1.f);
}

TEST_F(SoundManagerTest, PlayBgReachesEveryEnabledManagerOnly) {
  SoundManagerScript& one = Make({Clip(30.f)});
  SoundManagerScript& two = Make({Clip(30.f)});
  EXPECT_EQ(SoundManagerScript::PlayBG.count(), 2u);
  // Disabling a manager takes it off the event at once, so the Invoke below leaves its flag as it
  // was.
  two.setEnabled(false);
  EXPECT_EQ(SoundManagerScript::PlayBG.count(), 1u);
  SoundManagerScript::PlayBG.Invoke(false);
  EXPECT_FALSE(one.shouldPlayBG);
  EXPECT_TRUE(two.shouldPlayBG);
  // Destroying also unsubscribes, and before any further frame. Otherwise the static event would
  // keep a handler for an object that is gone.
  engine::GameObject::Destroy(&one.gameObject());
  EXPECT_EQ(SoundManagerScript::PlayBG.count(), 0u);
}

TEST_F(SoundManagerTest, WorksWithoutMusicOrVoice) {
  // This object is active from the start, so the manager is enabled before its mixer is assigned.
  // That works because the mixer is set before the first Step.
  engine::GameObject* object = engine::Scene::Active().CreateObject("Bare");
  auto* manager = object->AddComponent<SoundManagerScript>();
  manager->audioMixer = mixer.get();
  Step(3);
  manager->PlayBGMusic(false);
  manager->PlayBGMusic(true);
  Step(3);
  // The effect voices are made even though there is no track and no music voice.
  EXPECT_TRUE(SoundManagerScript::_audioSourcesArray[0]);

  // A music voice destroyed under a running manager (and its fade) is simply gone.
  SoundManagerScript& withMusic = Make({Clip(30.f)});
  // Destroys only the voice component, while the opening fade-in is still running on it. The
  // manager and its object live on.
  engine::GameObject::Destroy(withMusic.bgAudioSource);
  Step(3);
  withMusic.PlayBGMusic(false);
  withMusic.PlayBGMusic(true);
  Step(40);
}

TEST_F(SoundManagerTest, ContentTemplateBuildsAPlayingManagerOnTheMainMixer) {
  // The component types are registered before the clone, which has to create a SoundManagerScript
  // from content.
  RegisterAudioServiceComponents();
  engine::GameObject* object = engine::Resources::CloneTemplate("Audio/SoundManager");
  ASSERT_TRUE(object);
  auto* manager = object->GetComponent<SoundManagerScript>();
  ASSERT_TRUE(manager);
  ASSERT_EQ(manager->bgMusicFiles.size(), 2u);
  for (const auto& track : manager->bgMusicFiles) EXPECT_GE(track->length(), 60.f);
  ASSERT_TRUE(manager->bgAudioSource);
  // The template sends its music to a group below Music, so the music level still governs it.
  EXPECT_EQ(manager->bgAudioSource->outputAudioMixerGroup().path(), "Master/Music/MusicBed");
  EXPECT_TRUE(manager->bgAudioSource->isPlaying());
  Step();
  EXPECT_EQ(object->GetComponents<AudioSource>().size(), 11u);
  // Compares addresses: the cloned manager must use the device's own main mixer, not another one
  // with the same layout.
  EXPECT_EQ(&manager->mixer(), &engine::AudioDevice::MainMixer());
}
