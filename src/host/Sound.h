#pragma once
// Sounds by library name, played on channels that a mixer sums into stereo output.
//
// Threads: the mixer may be pulled from an audio thread (the device backend) while the game
// thread plays, stops and changes channels; one mutex guards the shared state. "soundComplete"
// is never sent from the mixer: ended channels are queued and `pump()` sends their events on
// the thread that calls it, the game thread (SoundSystem::advance after every frame).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/EventDispatcher.h"

namespace host {

class DebugOutput;

// Every sound is held, and mixed, as interleaved stereo floats at this rate.
inline constexpr int kSampleRate = 44100;

class Sound {
  public:
    // `interleavedStereo` holds left, right pairs in [-1, 1] at kSampleRate.
    Sound(std::string name, std::vector<float> interleavedStereo);
    // Samples held elsewhere (a mapped file): `frames` frames of `channels` (1 or 2)
    // interleaved floats at kSampleRate; `samples` keeps their storage alive.
    Sound(std::string name, std::shared_ptr<const float> samples, std::size_t frames, int channels);

    const std::string& name() const { return name_; }
    std::size_t frames() const { return frames_; }
    // 1 (mono: both sides play the one sample) or 2 (left, right pairs).
    int channels() const { return channels_; }
    double lengthMs() const { return static_cast<double>(frames()) * 1000.0 / kSampleRate; }
    std::span<const float> samples() const {
        return {samples_.get(), frames_ * static_cast<std::size_t>(channels_)};
    }

  private:
    friend class SoundChannel;
    std::string name_;
    // Shared with the channels playing it, so a channel outlives a dropped Sound safely.
    std::shared_ptr<const float> samples_;
    std::size_t frames_ = 0;
    int channels_ = 2;
};

// Decodes the bytes of a WAV file: 16-bit PCM, mono or stereo, at 44100 Hz or 22050 Hz (doubled
// to 44100 by linear interpolation). Returns nullptr, with the reason in `why`, for anything else.
std::shared_ptr<Sound> decodeWav(std::string name, std::span<const std::uint8_t> bytes,
                                 std::string* why = nullptr);

// Maps a sound file in the mixer's own form (host/MixerSoundFile.h): nothing is decoded or
// copied, the pages come in as the mixer reaches them. Returns nullptr, with the reason in
// `why`, for a file that is not one.
std::shared_ptr<Sound> mapMixerSound(std::string name, const std::filesystem::path& file,
                                     std::string* why = nullptr);

// Finds sounds by library name in a list of folders (the first folder holding the file wins).
// The name's stem is the name without a ".wav" ending; in each folder the file is the stem with
// ".f32" (the mixer's own form, mapped) or else ".wav" (decoded). Sounds load on first use and
// stay loaded.
class SoundLibrary {
  public:
    SoundLibrary(std::vector<std::filesystem::path> folders, DebugOutput& debug);

    // nullptr when no folder has the sound (silently) or its file cannot be used (with one debug
    // line per name).
    std::shared_ptr<Sound> find(std::string_view name);
    // A sound made in code; found by its name before any file.
    void add(std::shared_ptr<Sound> sound);

  private:
    std::vector<std::filesystem::path> folders_;
    DebugOutput& debug_;
    std::map<std::string, std::shared_ptr<Sound>, std::less<>> loaded_;
    std::set<std::string, std::less<>> reported_;
};

class SoundChannel : public EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
    struct Key {};  // only the mixer makes channels

  public:
    SoundChannel(Key, std::shared_ptr<std::mutex> lock, const Sound& sound, std::size_t startFrame,
                 std::int64_t plays, double volume, double pan);

    // Exactly as set. Mixing uses volume clamped to 0 or more and pan to [-1, 1] (NaN as 0).
    double volume() const;
    void setVolume(double volume);
    double pan() const;
    void setPan(double pan);

    // Ends the channel at once; a stopped channel sends no "soundComplete".
    void stop();
    // Milliseconds into the sound of the current play (loops restart at the start offset).
    double position() const;
    bool playing() const;

  protected:
    std::shared_ptr<const void> keepAlive() const override { return shared_from_this(); }

  private:
    friend class Mixer;
    std::shared_ptr<std::mutex> lock_;
    std::shared_ptr<const float> samples_;
    std::size_t length_;  // frames
    std::size_t stride_;  // floats per frame
    std::size_t startFrame_;
    std::size_t frame_;       // next frame to mix
    std::int64_t playsLeft_;  // including the current one
    double volume_;
    double pan_;
    bool ended_ = false;    // played to the end
    bool stopped_ = false;  // stopped by the game
};

// Pure arithmetic over the playing channels. Per channel and frame:
//   left  += sampleL * volume * global * (pan > 0 ? 1 - pan : 1)
//   right += sampleR * volume * global * (pan < 0 ? 1 + pan : 1)
// (linear balance: the centre is full on both sides; panning fades the far side out; a mono
// sound's one sample is both sampleL and sampleR), then each output sample is clamped to
// [-1, 1] (NaN, which only a broken file can bring, to 0).
class Mixer {
  public:
    // Channels that may play at once; play() returns nullptr beyond it.
    static constexpr std::size_t kMaxChannels = 32;

    Mixer();

    // `loops`: how many times the sound plays (0 and 1 both play it once; up to 2147483647),
    // each time from `startMs`. nullptr when every channel is busy.
    std::shared_ptr<SoundChannel> play(const Sound& sound, double startMs, int loops, double volume,
                                       double pan);

    // Overwrites `frames` stereo frames of `interleavedStereo` with the mix and moves every
    // channel on. Null: only moves the channels on (loops, ends and completions exactly as a
    // mix), for time that nobody hears. Safe from any thread.
    void mix(float* interleavedStereo, std::size_t frames);

    // Sends "soundComplete" for every channel that played to its end since the last pump, in
    // the order they ended; call it from the game thread. Returns how many were sent.
    std::size_t pump();

    void setGlobalVolume(double volume);
    double globalVolume() const;
    std::size_t activeChannels() const;

  private:
    // Takes stopped and ended channels out of the mix; the lock must be held.
    void retireFinishedChannels();

    std::shared_ptr<std::mutex> lock_;
    std::vector<std::shared_ptr<SoundChannel>> channels_;
    std::vector<std::shared_ptr<SoundChannel>> completed_;
    // Stopped channels leave the mix on the audio thread but are released by pump(), on the
    // game thread: a channel's last reference may take its listeners with it.
    std::vector<std::shared_ptr<SoundChannel>> retired_;
    double globalVolume_ = 1.0;
};

// Pulls the mixer in step with game time when no audio device does (headless runs, CI), and
// optionally keeps what it mixed so tests can inspect the output.
class SilentBackend {
  public:
    explicit SilentBackend(Mixer& mixer) : mixer_(mixer) {}

    // Moves the mixer on by the frames that `ms` of game time covers (fractions carry over to
    // the next call); it sums the samples only while recording, as nobody hears them else.
    void advance(double ms);

    void setRecording(bool on) { recording_ = on; }
    const std::vector<float>& recorded() const { return recorded_; }
    void clearRecorded() { recorded_.clear(); }

  private:
    Mixer& mixer_;
    double pending_ = 0;  // frames not mixed yet
    bool recording_ = false;
    std::vector<float> recorded_;
    std::vector<float> buffer_;
};

// The game's sound service: library, mixer and the silent backend.
class SoundSystem {
  public:
    SoundSystem(std::vector<std::filesystem::path> folders, DebugOutput& debug);

    std::shared_ptr<Sound> find(std::string_view name) { return library_.find(name); }
    std::shared_ptr<SoundChannel> play(const Sound& sound, double startMs = 0, int loops = 0,
                                       double volume = 1.0, double pan = 0.0) {
        if (recordStarts_ &&
            std::find(started_.begin(), started_.end(), sound.name()) == started_.end()) {
            started_.push_back(sound.name());
        }
        return mixer_.play(sound, startMs, loops, volume, pan);
    }
    // Test scripts ask which sounds were started (asked for, whether a channel was free or
    // not); off by default, so a long window run keeps no list. Each name is kept once, so a
    // long headless run that never asks holds no more than the library's names.
    void setRecordStarts(bool on) { recordStarts_ = on; }
    // The names started since the last call, each once, in the order first started.
    std::vector<std::string> takeStarted() { return std::exchange(started_, {}); }
    void setGlobalVolume(double volume) { mixer_.setGlobalVolume(volume); }
    double globalVolume() const { return mixer_.globalVolume(); }

    // Called by the app loop after every frame with that frame's game time: the silent backend
    // mixes it (unless a device pulls the mixer), then "soundComplete" events are sent.
    void advance(double elapsedMs);
    // A device backend pulls the mixer itself from now on; the silent backend stops.
    void setDevicePulls(bool on) { devicePulls_ = on; }

    SoundLibrary& library() { return library_; }
    Mixer& mixer() { return mixer_; }
    SilentBackend& silentBackend() { return silent_; }

  private:
    SoundLibrary library_;
    Mixer mixer_;
    SilentBackend silent_;
    bool devicePulls_ = false;
    bool recordStarts_ = false;
    std::vector<std::string> started_;
};

}  // namespace host
