#pragma once
// Sound output through SDL audio: the device's callback pulls the sound system's mixer (whose
// own lock makes that safe from the audio thread). Without a device (servers, CI) nothing
// opens, nothing is reported, and the silent backend keeps the mixer moving with game time.
#include <cstdint>
#include <memory>

namespace host {

class Mixer;
class SoundSystem;

class AudioDevice {
  public:
    // Opens the default output device for the mixer; null when there is none.
    static std::unique_ptr<AudioDevice> open(Mixer& mixer);
    // Opens a device for the sound system and hands it the pulling (the silent backend stops);
    // null, leaving the silent backend in place, when there is no device.
    static std::unique_ptr<AudioDevice> attach(SoundSystem& sound);

    // Stops the callback before anything it uses goes away; gives the pulling back to the
    // silent backend when attached.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int sampleRate() const { return rate_; }

  private:
    AudioDevice(Mixer& mixer, std::uint32_t device, int rate)
        : mixer_(mixer), device_(device), rate_(rate) {}
    static void callback(void* self, std::uint8_t* stream, int bytes);

    Mixer& mixer_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
    SoundSystem* attached_ = nullptr;
};

}  // namespace host
