/*
 * Drives the sound and music managers inside a real engine whose audio output makes no sound but
 * logs what it is asked to do. The fixture builds the engine once per test and loads a scene
 * holding both managers; the tests then call a manager and read the result from the event log,
 * from a voice's volume or from the manager's own state. Time passes only through engine->step(),
 * which the fade and the scene change need. The log grows until clearEvents(), so tests that count
 * events or look for the first one clear it beforehand.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "platform/Engine.h"

namespace {

class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        auto out = std::make_unique<leap::NullAudioOutput>();
        // The raw pointer is taken before the move below hands ownership to the engine. It stays
        // usable as long as the engine keeps the output.
        audio = out.get();
        leap::EngineConfig config;
        config.audio = std::move(out);
        engine = std::make_unique<leap::Engine>(std::move(config));
        load("1");
    }
    // A scene with both players, as every level scene has.
    void load(const std::string& name) {
        // A second load overwrites effects and music with the new scene's components, so a test
        // that still needs the earlier ones must save the pointers first.
        engine->loadSceneNow(name, [&](leap::Scene& s) {
            auto& fx = s.createObject("GameSoundManager");
            fx.addComponent<leap::AudioPlayer>();
            effects = &fx.addComponent<GameSoundManager>();
            auto& m = s.createObject("GameMusicManager");
            m.addComponent<leap::AudioPlayer>();
            music = &m.addComponent<GameMusicManager>();
        });
    }
    // Searches from the newest event back, skipping other kinds such as stops. The pointer leads
    // into the log itself, so read it before the log is cleared or added to; it is null when
    // nothing has been played.
    const leap::NullAudioOutput::Event* lastPlay() const {
        for (auto it = audio->events().rbegin(); it != audio->events().rend(); ++it)
            if (it->what == "play") return &*it;
        return nullptr;
    }
    // Works by counting the plays in the log, so it is right only while the log has not been
    // cleared: after two plays it gives 2, but a clear in between would make it give 1.
    leap::VoiceId lastVoice() const {
        // Voice ids are handed out in order from 1.
        leap::VoiceId n = 0;
        for (const auto& e : audio->events())
            if (e.what == "play") ++n;
        return n;
    }
    float musicVolume() const { return music->audioSource->volume(); }

    leap::NullAudioOutput* audio = nullptr;
    std::unique_ptr<leap::Engine> engine;
    GameSoundManager* effects = nullptr;
    GameMusicManager* music = nullptr;
};

}  // namespace

TEST_F(Sound, EveryNamePlaysItsClipOnceAtItsOwnLoudness) {
    const std::map<std::string, float> factors{
        {"collectableAppears", 0.71f}, {"coinEarned", 0.65f},   {"floatingCoinCollected", 0.77f},
        {"playerJumps", 1.0f},         {"playerShoots", 0.73f}, {"bulletExplodes", 0.69f},
        {"TransitUp", 0.63f},          {"TransitDown", 0.66f},  {"enemyKilled", 0.755f},
        {"enemyFlattened", 1.0f},      {"brickBumped", 0.95f},  {"brickSmashed", 0.665f},
        {"flagPulled", 0.48f},         {"playerDies", 0.62f},   {"starAppears", 0.82f},
        {"clockTicking", 0.56f},       {"fireball", 1.0f},      {"cannon", 0.99f},
        {"springDown", 0.78f},         {"springUp", 0.72f},     {"buttonClicked", 0.32f},
        {"allLevelsFinished", 0.6f}};
    // A value other than 1 shows that the manager's volume and the clip's factor are multiplied:
    // coinEarned must come out at 0.5 * 0.65 = 0.325.
    effects->volume = 0.5f;
    for (const auto& [name, factor] : factors) {
        // Leaves this name's play as the sole event, so a clip played twice would fail the size
        // check.
        audio->clearEvents();
        effects->Play(name);
        ASSERT_EQ(audio->events().size(), 1u) << name;
        const auto& e = audio->events().front();
        EXPECT_EQ(e.clip, name);
        EXPECT_FALSE(e.loop) << name;
        EXPECT_FLOAT_EQ(e.volume, 0.5f * factor) << name;
    }
}

TEST_F(Sound, UnknownOrMiscasedNamesPlayNothing) {
    // Names must match exactly: these differ by case, by a trailing space, by being empty, or by
    // naming a music track instead of an effect.
    for (const char* name : {"coinearned", "CoinEarned", "coinEarned ", "", "MainTheme"}) {
        effects->Play(name);
        EXPECT_TRUE(audio->events().empty()) << name;
    }
}

TEST_F(Sound, MuteSilencesEffectsAlreadyPlayingAndUnmuteRestoresTheirLoudness) {
    // The clip is given a length of 3 seconds because the same voice must last through the mute,
    // pause and stop checks below.
    audio->setClipLength("playerDies", 3.0f);
    effects->Play("playerDies");
    // Read before the second effect is played. Later lastVoice() would return 2, the voice of
    // coinEarned.
    leap::VoiceId voice = lastVoice();
    effects->Mute();
    EXPECT_EQ(audio->volumeOf(voice), 0.0f);
    effects->Play("coinEarned");
    // A muted effect is still played, at volume 0, rather than dropped.
    EXPECT_EQ(lastPlay()->volume, 0.0f);
    effects->Unmute();
    // Unmuting puts the shared audio source back to 1, and the voice keeps the factor it was
    // played with, hence 1 * 0.62 below.
    EXPECT_FLOAT_EQ(effects->audioSource->volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->volumeOf(voice), 0.62f);

    effects->Pause();
    EXPECT_FALSE(audio->isPlaying(voice));
    effects->UnPause();
    EXPECT_TRUE(audio->isPlaying(voice));
    effects->Stop();
    EXPECT_FALSE(audio->isPlaying(voice));
}

TEST_F(Sound, MusicTracksSetTheirLoudnessAndState) {
    struct Case {
        int index;
        const char* clip;
        float volume;
        int state;
    };
    // As the rows show, the menu track at index 0 gives state 1 and the other five give state 3.
    // The last two tracks are quieter, and defaultVol must take on their 0.84 too.
    const Case cases[] = {{0, "MainMenuTheme", 1.0f, 1},    {1, "MainTheme", 1.0f, 3},
                          {2, "UnderWorldTheme", 1.0f, 3},  {3, "CastleTheme", 1.0f, 3},
                          {4, "UnderWaterTheme", 0.84f, 3}, {5, "DesertTheme", 0.84f, 3}};
    for (const Case& c : cases) {
        music->Play(c.index);
        ASSERT_NE(lastPlay(), nullptr);
        EXPECT_EQ(lastPlay()->clip, c.clip);
        EXPECT_TRUE(lastPlay()->loop);
        EXPECT_FLOAT_EQ(lastPlay()->volume, c.volume);
        EXPECT_FLOAT_EQ(music->defaultVol, c.volume);
        EXPECT_EQ(music->state, c.state);
    }
    // Out of range: the current track again, from its start.
    audio->clearEvents();
    // Valid indexes end at 5, the track the loop played last, so its clip and state 3 are expected
    // again.
    music->Play(9);
    EXPECT_EQ(lastPlay()->clip, "DesertTheme");
    EXPECT_EQ(music->state, 3);

    music->Pause();
    EXPECT_EQ(music->state, 4);
    music->Resume();
    // Resume goes back to the state that the pause replaced, here 3.
    EXPECT_EQ(music->state, 3);
    music->Stop();
    EXPECT_EQ(music->state, 0);
    EXPECT_FALSE(music->audioSource->isPlaying());
}

TEST_F(Sound, MutedMusicStartsSilentAndUnmutesToTheNewTracksLoudness) {
    // The mute comes before the track, so Play must respect it and yet remember the new loudness.
    // Unmute then rises to 0.84, not to the 1.0 of a full-volume track.
    music->Mute();
    music->Play(4);
    EXPECT_EQ(lastPlay()->volume, 0.0f);
    EXPECT_TRUE(music->audioSource->isPlaying());
    music->Unmute();
    EXPECT_FLOAT_EQ(musicVolume(), 0.84f);
    EXPECT_FALSE(music->isMuted);
}

TEST_F(Sound, FadeOutLowersTheVolumeFrameByFrameToSilence) {
    music->Play(5);
    // State 2 is the fade. Setting it directly starts the fade, and each engine step then lowers
    // the volume until the manager itself sets the state to 0.
    music->state = 2;
    int frames = 0;
    // The limit of 100 frames makes a fade that does not end fail the test instead of hanging it.
    while (music->state == 2 && frames < 100) {
        engine->step();
        ++frames;
    }
    // 0.84 at 1.5 per second, 1/50 s a frame: 28 frames (0.56 s).
    EXPECT_NEAR(frames, 28, 1);
    EXPECT_EQ(music->state, 0);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_TRUE(music->audioSource->isPlaying());  // silent until the next Play or Stop

    // The volume is already 0 here, so a fade has nothing left to lower and must end within a
    // single step.
    music->Mute();
    music->state = 2;
    engine->step();
    EXPECT_EQ(music->state, 0);
}

TEST_F(Sound, MusicCarriesOnAcrossSceneLoadsAndACopyRemovesItself) {
    // The load below points music at the copy in the new scene, which then removes itself. The
    // checks therefore go through first, and music must not be used after the step.
    GameMusicManager* first = music;
    music->Play(0);
    // Drops the events of the first Play, so that a stop found at the end can only come from the
    // scene change.
    audio->clearEvents();
    load("0B");
    engine->step();
    EXPECT_EQ(engine->scene().findObjectsOfType<GameMusicManager>().size(), 1u);
    EXPECT_EQ(engine->scene().find("GameMusicManager")->getComponent<GameMusicManager>(), first);
    EXPECT_EQ(first->state, 1);
    EXPECT_TRUE(first->audioSource->isPlaying());
    for (const auto& e : audio->events()) EXPECT_NE(e.what, "stop") << e.clip;
}
