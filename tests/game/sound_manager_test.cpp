// Music cross-fades counted step by step, the mute state in both directions, and effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Event.h"
#include "host/Sound.h"
#include "quendral/api/QuendralAPI.h"
#include "support/StageFixture.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

using tacoGame::Music;
using tacoGame::SoundManager;

// Drives the sound manager's music fades and mute state on a booted game, mostly by calling the
// fade step by hand instead of waiting for its timer. A switch names the target track, and each
// step then moves volume by 0.1 until the target is full and becomes the playing track. Silence is
// a track too, so fading out means fading in Music::None. Tests that start from a playing track
// first run its fade to the end, because a request made during a fade behaves differently.
class Sounds : public gametest::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        boot();
        sm = game->soundManager.get();
    }

    // Reads the volume stored with the track, not the channel's, so it works for Music::None as
    // well.
    double vol(Music track) const { return sm->getSoundTrack(track).volume; }

    // Runs fade steps until the fade ends; returns how many it took (0: none ran).
    int stepsToFinish(int limit = 50) {
        // The limit keeps a fade that never ends from hanging the test; the count then comes back
        // as 50 and fails the callers that compare it.
        int n = 0;
        while (sm->fading() && n < limit) {
            sm->fadeMusic();
            ++n;
        }
        return n;
    }

    // Borrowed from the game, and set only after boot().
    SoundManager* sm = nullptr;
};

TEST_F(Sounds, AllFiveLoopsPlaySilentFromTheStart) {
    for (Music track :
         {Music::OrderScreen, Music::GrillScreen, Music::BuildScreen, Music::Title, Music::Other}) {
        const auto& t = sm->getSoundTrack(track);
        ASSERT_NE(t.channel, nullptr) << track;
        EXPECT_EQ(t.channel->volume(), 0.0) << track;
    }
    // None has a record of its own, compared here by address, so a fade to silence has a volume to
    // count up.
    EXPECT_EQ(&sm->getSoundTrack(Music::None), &sm->track_none);
    EXPECT_EQ(sm->playingWhichTrack, Music::None);
    EXPECT_FALSE(sm->fading());
}

// Ten additions of 0.1 in doubles give 0.9999999999999999, still below 1, so the fade needs an
// eleventh step to finish.
TEST_F(Sounds, TitleFadesInFromSilenceOnTheEleventhStep) {
    sm->switchMusic(Music::Title);
    for (int step = 1; step <= 10; ++step) {
        sm->fadeMusic();
        EXPECT_LT(vol(Music::Title), 1.0) << step;
        EXPECT_TRUE(sm->fading());
    }
    sm->fadeMusic();
    EXPECT_EQ(vol(Music::Title), 1.0);
    EXPECT_EQ(sm->getSoundTrack(Music::Title).channel->volume(), 1.0);
    EXPECT_FALSE(sm->fading());
    EXPECT_EQ(sm->playingWhichTrack, Music::Title);
    EXPECT_EQ(sm->fadingWhichTrack, Music::None);
}

TEST_F(Sounds, FadeOutLowersTheTrackUntilTheSilentChannelIsFull) {
    sm->switchMusic(Music::OrderScreen);
    stepsToFinish();
    sm->switchMusic(Music::None);
    for (int step = 1; step <= 10; ++step) {
        // Read afresh on each pass, so the check is on the size of one step and not on the running
        // total.
        const double before = vol(Music::OrderScreen);
        sm->fadeMusic();
        EXPECT_NEAR(vol(Music::OrderScreen), before - 0.1, 1e-12) << step;
    }
    sm->fadeMusic();
    // Exact on purpose: ten subtractions of 0.1 from 1 leave a tiny remainder, which the last step
    // must clear to zero.
    EXPECT_EQ(vol(Music::OrderScreen), 0.0);
    EXPECT_EQ(vol(Music::None), 1.0);
    EXPECT_FALSE(sm->fading());
    EXPECT_EQ(sm->playingWhichTrack, Music::None);
}

TEST_F(Sounds, ARequestDuringAFadeSnapsItAndFadesOn) {
    sm->switchMusic(Music::OrderScreen);
    stepsToFinish();
    sm->switchMusic(Music::BuildScreen);
    sm->fadeMusic();
    sm->fadeMusic();
    sm->switchMusic(Music::BuildScreen);  // the running fade's own target: nothing
    EXPECT_NEAR(vol(Music::BuildScreen), 0.2, 1e-12);
    // A third track cannot join a running fade, so the old one is completed at once: BuildScreen
    // jumps from 0.2 to 1, OrderScreen drops to 0, and GrillScreen then takes a full eleven steps
    // from silence.
    sm->switchMusic(Music::GrillScreen);
    EXPECT_EQ(vol(Music::BuildScreen), 1.0);
    EXPECT_EQ(vol(Music::OrderScreen), 0.0);
    EXPECT_EQ(sm->playingWhichTrack, Music::BuildScreen);
    EXPECT_EQ(sm->fadingWhichTrack, Music::GrillScreen);
    EXPECT_EQ(stepsToFinish(), 11);
    EXPECT_EQ(vol(Music::GrillScreen), 1.0);
    EXPECT_EQ(vol(Music::BuildScreen), 0.0);
}

TEST_F(Sounds, PauseAndResumeAtTheGrillLeavesTheSilentChannelPartRaised) {
    sm->switchMusic(Music::GrillScreen);
    stepsToFinish();
    sm->switchMusic(Music::None);  // the pause menu opens
    for (int i = 0; i < 4; ++i) {
        sm->fadeMusic();
    }
    EXPECT_NEAR(vol(Music::GrillScreen), 0.6, 1e-12);
    sm->switchMusic(Music::GrillScreen);  // closed again: the same timer turns back
    EXPECT_TRUE(sm->fading());
    double last = vol(Music::GrillScreen);
    while (sm->fading()) {
        sm->fadeMusic();
        EXPECT_GE(vol(Music::GrillScreen), last);  // rises back, no jump down
        last = vol(Music::GrillScreen);
    }
    EXPECT_EQ(vol(Music::GrillScreen), 1.0);
    // Turning back raises only the grill track; the silent channel keeps the 0.4 it gained in four
    // steps, which shortens the next fade out.
    EXPECT_NEAR(vol(Music::None), 0.4, 1e-12);
    sm->switchMusic(Music::None);
    EXPECT_EQ(stepsToFinish(), 7);  // six additions to 0.4 fall just short of 1
}

TEST_F(Sounds, RequestingThePlayingTrackEndsAfterOneStep) {
    sm->switchMusic(Music::OrderScreen);
    stepsToFinish();
    sm->switchMusic(Music::OrderScreen);
    // The track is already full, so the first step ends the fade without dipping its volume.
    EXPECT_EQ(stepsToFinish(), 1);
    EXPECT_EQ(vol(Music::OrderScreen), 1.0);
    sm->switchMusic(Music::None);
    stepsToFinish();
    sm->switchMusic(Music::None);  // "none" while "none" plays: nothing starts
    EXPECT_FALSE(sm->fading());
}

// Here the timer makes the steps: eleven of them take 33 frames, and 36 leaves three to spare.
TEST_F(Sounds, TheTimerStepsEveryHundredMilliseconds) {
    sm->switchMusic(Music::Title);
    // 1.1 s of frames at 30 per second, and a little more for the clock's first tick.
    ticks(36);
    EXPECT_EQ(vol(Music::Title), 1.0);
    EXPECT_FALSE(sm->fading());
}

TEST_F(Sounds, MutedSwitchesAreInstantAndUnmutingPlaysTheNewTrack) {
    sm->switchMusic(Music::OrderScreen);
    stepsToFinish();
    sm->muteSound();
    // Muting works through the global volume, so the track volumes can go on recording what should
    // be heard after unmuting.
    EXPECT_EQ(runtime->sound().globalVolume(), 0.0);
    sm->switchMusic(Music::GrillScreen);
    EXPECT_FALSE(sm->fading());
    EXPECT_EQ(vol(Music::OrderScreen), 0.0);
    EXPECT_EQ(vol(Music::GrillScreen), 1.0);
    sm->unmuteSound();
    EXPECT_EQ(runtime->sound().globalVolume(), 1.0);
    EXPECT_EQ(vol(Music::GrillScreen), 1.0);
    EXPECT_EQ(vol(Music::OrderScreen), 0.0);
}

TEST_F(Sounds, MuteEventsReachTheMenuLibraryAndBack) {
    std::vector<std::string> heard;
    sm->addEventListener("soundIsMuted", [&](host::Event& e) { heard.push_back(e.type()); });
    sm->addEventListener("soundIsNotMuted", [&](host::Event& e) { heard.push_back(e.type()); });
    quendral::QuendralAPI& api = *game->apiHelper->api;
    sm->muteSound();
    EXPECT_TRUE(api.isMuted);
    sm->unmuteSound();
    EXPECT_FALSE(api.isMuted);
    api.setSoundMute();  // a menu screen's mute button
    EXPECT_TRUE(sm->isMute);
    EXPECT_TRUE(api.isMuted);
    api.setSoundUnmute();
    EXPECT_FALSE(sm->isMute);
    // Two changes made through the manager and two through the menu library give exactly four
    // events, so passing a change across does not echo back as a second one.
    EXPECT_EQ(heard, (std::vector<std::string>{"soundIsMuted", "soundIsNotMuted", "soundIsMuted",
                                               "soundIsNotMuted"}));
}

TEST_F(Sounds, PlaySoundVolumesAndMissingNames) {
    EXPECT_EQ(sm->playSound("no_such_sound.wav"), nullptr);
    auto full = sm->playSound("buttonclick.wav");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->volume(), 1.0);
    auto quiet = sm->playSound("buttonclick.wav", false, 0);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(quiet->volume(), 0.0);
    auto panned = sm->playSound("doorchime.wav", true, 0.5, -1);
    ASSERT_NE(panned, nullptr);
    EXPECT_EQ(panned->volume(), 0.5);
    EXPECT_EQ(panned->pan(), -1.0);
    panned->stop();
    sm->muteSound();
    // A muted game still hands out a channel, but at volume 0 in place of the 0.7 asked for.
    auto muted = sm->playSound("buttonclick.wav", false, 0.7);
    ASSERT_NE(muted, nullptr);
    EXPECT_EQ(muted->volume(), 0.0);
    sm->unmuteSound();
    EXPECT_EQ(muted->volume(), 0.0);  // stays silent until its owner changes it
}

}  // namespace
