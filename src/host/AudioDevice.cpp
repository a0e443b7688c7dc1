#include "host/AudioDevice.h"

#include <SDL.h>

#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include "host/Sound.h"

namespace host {

namespace {

#if defined(__linux__)
extern "C" void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA, which SDL may try, prints its failures straight to stderr. A
// silent error handler keeps a machine without audio quiet; loaded only if ALSA is there.
void quietAlsa() {
#if defined(__linux__)
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (alsa == nullptr) {
        alsa = dlopen("libasound.so.2", RTLD_NOW);
    }
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) {
        set(&silentAlsaError);
    }
    // Stays loaded: SDL uses the same library.
#endif
}

}  // namespace

void AudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    device->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return nullptr;
    }
    // Built first so the callback has its object; the device starts paused.
    std::unique_ptr<AudioDevice> device(new AudioDevice(mixer, 0, kSampleRate));
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
    // fills float stereo at its own rate.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

std::unique_ptr<AudioDevice> AudioDevice::attach(SoundSystem& sound) {
    auto device = open(sound.mixer());
    if (device) {
        sound.setDevicePulls(true);
        device->attached_ = &sound;
    }
    return device;
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (attached_ != nullptr) {
        attached_->setDevicePulls(false);
    }
}

}  // namespace host
