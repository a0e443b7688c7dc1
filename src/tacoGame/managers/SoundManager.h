#pragma once
// The game's one sound object: five music loops that always play, of which one is heard at a
// time (cross-faded on a 100 ms timer), the sound effects by library name, and the mute state,
// kept in step with the menu library by events and with the day's HUD by a direct refresh.
#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "host/EventDispatcher.h"

namespace host {
class SoundChannel;
class Timer;
}  // namespace host

namespace tacoGame {

class GameModule;

// One music track: its looping channel (none when the platform could not start it, and for the
// silent track) and the volume last given to it. The volume is kept here so that fades read
// back exactly what they set, with or without a channel.
struct MusicTrack {
    std::shared_ptr<host::SoundChannel> channel;
    double volume = 0;

    void setVolume(double v);
};

// The music tracks; None is silence.
enum class Music { OrderScreen, GrillScreen, BuildScreen, Title, Other, None };

// A track's name, for the log ("order", ..., "none").
std::string_view musicName(Music track);
std::ostream& operator<<(std::ostream& out, Music track);

class SoundManager : public host::EventDispatcher {
  public:
    explicit SoundManager(GameModule& game);
    ~SoundManager() override;

    // Cross-fades to the track; None is silence.
    void switchMusic(Music track);
    // Volume -1 plays at full volume. Returns no channel when the sound is missing or cannot play.
    std::shared_ptr<host::SoundChannel> playSound(std::string_view name, bool loop = false,
                                                  double volume = -1, double pan = 0);
    void muteSound();
    void unmuteSound();
    void apiMutedSound();
    void apiUnmutedSound();
    // One fade step (run by the fade timer).
    void fadeMusic();
    MusicTrack& getSoundTrack(Music track);
    const MusicTrack& getSoundTrack(Music track) const;
    bool fading() const { return fadeTimer != nullptr; }

    static constexpr int loopForever = 2147483647;

    GameModule& gameObj;
    MusicTrack track_order, track_grill, track_build, track_title, track_other;
    MusicTrack track_none;
    Music playingWhichTrack = Music::None;
    Music fadingWhichTrack = Music::None;
    bool isMute = false;
    std::unique_ptr<host::Timer> fadeTimer;
    double fadeSpeed = 100;
    double fadeAmount = 0.1;
    double maxVolume = 1;

  private:
    void setupEngine();
    void startFadeTimer();
    void dropFadeTimer();
};

}  // namespace tacoGame
