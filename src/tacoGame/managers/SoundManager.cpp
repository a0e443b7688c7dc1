/*
 * Keeps five music loops running and makes one audible by moving channel volumes, and also plays
 * effects and holds the mute state. switchMusic() picks the target and starts a timer whose ticks
 * call fadeMusic(), which raises the target, lowers the current track and finally makes the target
 * current. playingWhichTrack changes when a fade ends, while fadingWhichTrack names the target
 * until then. Because None is a real target, for fades to silence, fadeTimer and not
 * fadingWhichTrack tells whether a fade is running.
 */
#include "tacoGame/managers/SoundManager.h"

#include <array>
#include <ostream>
#include <utility>

#include "host/Release.h"
#include "host/Sound.h"
#include "host/Timer.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

namespace {

// The five loops: the name a screen asks for, the library sound, and the channel that plays it.
struct MusicRow {
    Music track;
    std::string_view name;
    std::string_view sound;
    MusicTrack SoundManager::*channel;
};

// clang-format off
constexpr std::array<MusicRow, 5> kMusic = {{
    {.track = Music::OrderScreen, .name = "order", .sound = "orderscreen_music", .channel = &SoundManager::track_order},
    {.track = Music::GrillScreen, .name = "grill", .sound = "grillscreen_music", .channel = &SoundManager::track_grill},
    {.track = Music::BuildScreen, .name = "build", .sound = "buildscreen_music", .channel = &SoundManager::track_build},
    {.track = Music::Title, .name = "title", .sound = "title_music", .channel = &SoundManager::track_title},
    {.track = Music::Other, .name = "other", .sound = "other_music", .channel = &SoundManager::track_other},
}};
// clang-format on

}  // namespace

std::string_view musicName(Music track) {
    for (const MusicRow& row : kMusic) {
        if (row.track == track) {
            return row.name;
        }
    }
    return "none";
}

std::ostream& operator<<(std::ostream& out, Music track) {
    return out << musicName(track);
}

// The volume is stored even without a channel, so a fade on a track that failed to start still
// advances and finishes.
void MusicTrack::setVolume(double v) {
    volume = v;
    if (channel) {
        channel->setVolume(v);
    }
}

SoundManager::SoundManager(GameModule& game) : gameObj(game) {
    setupEngine();
}

// The timer's callback captures this, so it must not tick after the manager is gone.
SoundManager::~SoundManager() {
    if (fadeTimer) {
        fadeTimer->stop();
    }
}

void SoundManager::setupEngine() {
    host::SoundSystem& sounds = gameObj.runtime().sound();
    // All five start together and never stop; a switch only moves volumes.
    for (const MusicRow& row : kMusic) {
        MusicTrack& track = this->*row.channel;
        track.volume = 0;
        // A sound missing from the library leaves the channel empty; the track then fades silently
        // like the others.
        if (auto sound = sounds.find(row.sound)) {
            track.channel = sounds.play(*sound, 0, loopForever, 0, 0);
        }
    }
    // Without an API at construction no mute listeners are attached.
    if (gameObj.apiHelper && gameObj.apiHelper->api) {
        quendral::QuendralAPI& api = *gameObj.apiHelper->api;
        api.addEventListener("muteSound", [this](host::Event&) { apiMutedSound(); });
        api.addEventListener("unmuteSound", [this](host::Event&) { apiUnmutedSound(); });
    }
}

MusicTrack& SoundManager::getSoundTrack(Music track) {
    // The cast is sound because this overload runs on a non-const manager.
    return const_cast<MusicTrack&>(std::as_const(*this).getSoundTrack(track));
}

const MusicTrack& SoundManager::getSoundTrack(Music track) const {
    for (const MusicRow& row : kMusic) {
        if (row.track == track) {
            return this->*row.channel;
        }
    }
    // The silent track has no channel, but its volume still counts up, which is what times a fade
    // to silence.
    return track_none;
}

void SoundManager::switchMusic(Music track) {
    if (isMute) {
        // Nothing is heard: make the change at once, so unmuting plays the right track.
        if (fadeTimer) {
            dropFadeTimer();
            getSoundTrack(playingWhichTrack).setVolume(0);
            getSoundTrack(fadingWhichTrack).setVolume(0);
            fadingWhichTrack = Music::None;
        }
        // Zero first, then 1: if the requested track is already the current one, it must end up
        // audible.
        getSoundTrack(playingWhichTrack).setVolume(0);
        playingWhichTrack = track;
        getSoundTrack(playingWhichTrack).setVolume(1);
        return;
    }
    // Asking for the track already being faded in does nothing, and neither does asking for
    // silence when silent. Asking for the current track with no fade running does pass, because it
    // differs from None; fadeMusic() handles that fade onto itself.
    const bool act = (track != playingWhichTrack && fadingWhichTrack == Music::None) ||
                     track != fadingWhichTrack;
    if (!act) {
        return;
    }
    if (fadingWhichTrack != Music::None) {
        // A fade toward a real track runs: finish it at once and fade on from there.
        dropFadeTimer();
        getSoundTrack(playingWhichTrack).setVolume(0);
        getSoundTrack(fadingWhichTrack).setVolume(1);
        playingWhichTrack = fadingWhichTrack;
    }
    fadingWhichTrack = track;
    // A timer still running here belongs to a fade to silence, which had None as its target. It is
    // kept, and its next ticks raise the new track while the current one goes on falling from
    // where it is.
    if (!fadeTimer) {
        startFadeTimer();
    }
}

// Each tick moves both volumes by 0.1. Ten additions of 0.1 in floating point end just below 1, so
// a fade from 0 finishes on the eleventh tick, about 1.1 seconds in, and the old track is then set
// to exactly 0.
void SoundManager::fadeMusic() {
    MusicTrack& target = getSoundTrack(fadingWhichTrack);
    MusicTrack& current = getSoundTrack(playingWhichTrack);
    double raised = target.volume + fadeAmount;
    double lowered = current.volume - fadeAmount;
    bool finished = false;
    if (raised >= maxVolume) {
        raised = maxVolume;
        lowered = 0;
        finished = true;
    }
    target.setVolume(raised);
    // When a track fades onto itself, writing the lowered value would silence the music just
    // raised.
    if (&current != &target) {
        current.setVolume(lowered);
    }
    if (finished) {
        dropFadeTimer();
        playingWhichTrack = fadingWhichTrack;
        fadingWhichTrack = Music::None;
    }
}

void SoundManager::startFadeTimer() {
    fadeTimer = std::make_unique<host::Timer>(fadeSpeed);
    fadeTimer->addEventListener(host::ev::timer, [this](host::Event&) { fadeMusic(); });
    fadeTimer->start();
}

// Moving the pointer out leaves fadeTimer null at once, so fading() turns false and a new timer
// can be started straight away.
void SoundManager::dropFadeTimer() {
    if (!fadeTimer) {
        return;
    }
    fadeTimer->stop();
    // The timer may be the one dispatching right now.
    host::releaseLater(std::move(fadeTimer));
}

// Only the global volume changes; track volumes keep their values, so unmuting needs no restoring.
// The flag is set before the event so that listeners read the new state.
void SoundManager::muteSound() {
    gameObj.runtime().sound().setGlobalVolume(0);
    isMute = true;
    host::Event e("soundIsMuted");
    dispatchEvent(e);
}

void SoundManager::unmuteSound() {
    gameObj.runtime().sound().setGlobalVolume(1);
    isMute = false;
    host::Event e("soundIsNotMuted");
    dispatchEvent(e);
}

void SoundManager::apiMutedSound() {
    muteSound();
    if (gameObj.hud) {
        try {
            gameObj.hud->updateMuteButton();
        } catch (...) {  // a HUD half torn down has nothing to refresh
        }
    }
}

void SoundManager::apiUnmutedSound() {
    unmuteSound();
    if (gameObj.hud) {
        try {
            gameObj.hud->updateMuteButton();
        } catch (...) {
        }
    }
}

// Muting wins over the requested volume. An effect begun while muted gets a channel volume of 0,
// not just the global one.
std::shared_ptr<host::SoundChannel> SoundManager::playSound(std::string_view name, bool loop,
                                                            double volume, double pan) {
    host::SoundSystem& sounds = gameObj.runtime().sound();
    auto sound = sounds.find(name);
    if (!sound) {
        return nullptr;
    }
    double v = 1;
    if (isMute) {
        v = 0;
    } else if (volume != -1) {
        v = volume;
    }
    return sounds.play(*sound, 0, loop ? loopForever : 0, v, pan);
}

}  // namespace tacoGame
