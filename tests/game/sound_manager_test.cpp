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

class Sounds : public gametest::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        boot();
        sm = game->soundManager.get();
    }

    double vol(const char* track) const { return sm->getSoundTrack(track).volume; }

    // Runs fade steps until the fade ends; returns how many it took (0: none ran).
    int stepsToFinish(int limit = 50) {
        int n = 0;
        while (sm->fading() && n < limit) {
            sm->fadeMusic();
            ++n;
        }
        return n;
    }

    SoundManager* sm = nullptr;
};

TEST_F(Sounds, AllFiveLoopsPlaySilentFromTheStart) {
    for (const char* track : {"order", "grill", "build", "title", "other"}) {
        const auto& t = sm->getSoundTrack(track);
        ASSERT_NE(t.channel, nullptr) << track;
        EXPECT_EQ(t.channel->volume(), 0.0) << track;
    }
    EXPECT_EQ(&sm->getSoundTrack("none"), &sm->track_none);
    EXPECT_EQ(&sm->getSoundTrack("anything else"), &sm->track_none);
    EXPECT_EQ(sm->playingWhichTrack, Music::None);
    EXPECT_FALSE(sm->fading());
}

TEST_F(Sounds, TitleFadesInFromSilenceOnTheEleventhStep) {
    sm->switchMusic("title");
    for (int step = 1; step <= 10; ++step) {
        sm->fadeMusic();
        EXPECT_LT(vol("title"), 1.0) << step;
        EXPECT_TRUE(sm->fading());
    }
    sm->fadeMusic();
    EXPECT_EQ(vol("title"), 1.0);
    EXPECT_EQ(sm->getSoundTrack("title").channel->volume(), 1.0);
    EXPECT_FALSE(sm->fading());
    EXPECT_EQ(sm->playingWhichTrack, Music::Title);
    EXPECT_EQ(sm->fadingWhichTrack, Music::None);
}

TEST_F(Sounds, FadeOutLowersTheTrackUntilTheSilentChannelIsFull) {
    sm->switchMusic("order");
    stepsToFinish();
    sm->switchMusic("none");
    for (int step = 1; step <= 10; ++step) {
        const double before = vol("order");
        sm->fadeMusic();
        EXPECT_NEAR(vol("order"), before - 0.1, 1e-12) << step;
    }
    sm->fadeMusic();
    EXPECT_EQ(vol("order"), 0.0);
    EXPECT_EQ(vol("none"), 1.0);
    EXPECT_FALSE(sm->fading());
    EXPECT_EQ(sm->playingWhichTrack, Music::None);
}

TEST_F(Sounds, ARequestDuringAFadeSnapsItAndFadesOn) {
    sm->switchMusic("order");
    stepsToFinish();
    sm->switchMusic("build");
    sm->fadeMusic();
    sm->fadeMusic();
    sm->switchMusic("build");  // the running fade's own target: nothing
    EXPECT_NEAR(vol("build"), 0.2, 1e-12);
    sm->switchMusic("grill");
    EXPECT_EQ(vol("build"), 1.0);
    EXPECT_EQ(vol("order"), 0.0);
    EXPECT_EQ(sm->playingWhichTrack, Music::BuildScreen);
    EXPECT_EQ(sm->fadingWhichTrack, Music::GrillScreen);
    EXPECT_EQ(stepsToFinish(), 11);
    EXPECT_EQ(vol("grill"), 1.0);
    EXPECT_EQ(vol("build"), 0.0);
}

TEST_F(Sounds, PauseAndResumeAtTheGrillLeavesTheSilentChannelPartRaised) {
    sm->switchMusic("grill");
    stepsToFinish();
    sm->switchMusic("none");  // the pause menu opens
    for (int i = 0; i < 4; ++i) {
        sm->fadeMusic();
    }
    EXPECT_NEAR(vol("grill"), 0.6, 1e-12);
    sm->switchMusic("grill");  // closed again: the same timer turns back
    EXPECT_TRUE(sm->fading());
    double last = vol("grill");
    while (sm->fading()) {
        sm->fadeMusic();
        EXPECT_GE(vol("grill"), last);  // rises back, no jump down
        last = vol("grill");
    }
    EXPECT_EQ(vol("grill"), 1.0);
    EXPECT_NEAR(vol("none"), 0.4, 1e-12);
    sm->switchMusic("none");
    EXPECT_EQ(stepsToFinish(), 7);  // six additions to 0.4 fall just short of 1
}

TEST_F(Sounds, RequestingThePlayingTrackEndsAfterOneStep) {
    sm->switchMusic("order");
    stepsToFinish();
    sm->switchMusic("order");
    EXPECT_EQ(stepsToFinish(), 1);
    EXPECT_EQ(vol("order"), 1.0);
    sm->switchMusic("none");
    stepsToFinish();
    sm->switchMusic("none");  // "none" while "none" plays: nothing starts
    EXPECT_FALSE(sm->fading());
}

TEST_F(Sounds, TheTimerStepsEveryHundredMilliseconds) {
    sm->switchMusic("title");
    // 1.1 s of frames at 30 per second, and a little more for the clock's first tick.
    ticks(36);
    EXPECT_EQ(vol("title"), 1.0);
    EXPECT_FALSE(sm->fading());
}

TEST_F(Sounds, MutedSwitchesAreInstantAndUnmutingPlaysTheNewTrack) {
    sm->switchMusic("order");
    stepsToFinish();
    sm->muteSound();
    EXPECT_EQ(runtime->sound().globalVolume(), 0.0);
    sm->switchMusic("grill");
    EXPECT_FALSE(sm->fading());
    EXPECT_EQ(vol("order"), 0.0);
    EXPECT_EQ(vol("grill"), 1.0);
    sm->unmuteSound();
    EXPECT_EQ(runtime->sound().globalVolume(), 1.0);
    EXPECT_EQ(vol("grill"), 1.0);
    EXPECT_EQ(vol("order"), 0.0);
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
    auto muted = sm->playSound("buttonclick.wav", false, 0.7);
    ASSERT_NE(muted, nullptr);
    EXPECT_EQ(muted->volume(), 0.0);
    sm->unmuteSound();
    EXPECT_EQ(muted->volume(), 0.0);  // stays silent until its owner changes it
}

}  // namespace
