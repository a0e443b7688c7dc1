/*
 * Loads sounds as float frames and mixes the playing ones into one stereo stream. SoundLibrary
 * finds a sound by name, maps a mixer file or decodes a WAV, and keeps the result; Mixer::play()
 * makes a channel of it, and mix() adds the channels up and moves them on. The mixer and its
 * channels share one mutex, so settings never change in the middle of a mix. mix() dispatches no
 * events: ended channels wait until pump() sends soundComplete outside the lock. SilentBackend
 * drives mix() from elapsed time, and SoundSystem::advance() pumps after it.
 */
#include "host/Sound.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <system_error>

#include "host/DebugOutput.h"
#include "host/MixerSoundFile.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Large enough for minutes of stereo music; keeps a hostile file from taking all memory.
constexpr std::uintmax_t kMaxWavBytes = 32 * 1024 * 1024;
// The same minutes as floats; mapped, so they take no memory until played.
constexpr std::uintmax_t kMaxMixerBytes = 128 * 1024 * 1024;

// Builds the value byte by byte, so neither the host's byte order nor alignment matters. There is
// no bounds check: the caller makes sure that four bytes follow `at`.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Compares without a bounds check, so the whole tag must fit in `b` from `at` on.
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t u) { return static_cast<std::uint8_t>(c) == u; });
}

// A gain from a value the game set: NaN and negatives are silence.
double gain(double v) {
    // Infinity is silence too, since it would drown every other channel.
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

// A pan that is not finite plays in the centre; a finite one beyond the ends is held there, so 3
// becomes 1.
double balance(double pan) {
    return std::isfinite(pan) ? std::clamp(pan, -1.0, 1.0) : 0.0;
}

// A library name must stay a file name inside its folder.
bool isSafeSoundName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") {
        return false;
    }
    // Refusing both slashes keeps the name from reaching another folder when it is joined to a
    // path. Bytes above 0x7F pass, so UTF-8 names work.
    return std::none_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F || ch == '/' || ch == '\\';
    });
}

}  // namespace

// frames_ is taken from the size before the body moves the vector away. An odd last float is not
// counted as a frame.
Sound::Sound(std::string name, std::vector<float> interleavedStereo)
    : name_(std::move(name)), frames_(interleavedStereo.size() / 2), channels_(2) {
    auto held = std::make_shared<const std::vector<float>>(std::move(interleavedStereo));
    // Points at the floats but shares ownership of the vector, so both constructors can hold
    // samples in the same pointer type.
    samples_ = std::shared_ptr<const float>(held, held->data());
}

Sound::Sound(std::string name, std::shared_ptr<const float> samples, std::size_t frames,
             int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(frames),
      channels_(channels == 1 ? 1 : 2) {}

// Maps the file instead of reading it, so the returned sound keeps the mapping alive. On failure
// it returns null and, if `why` is given, stores the reason there.
std::shared_ptr<Sound> mapMixerSound(std::string name, const fs::path& file, std::string* why) {
    auto fail = [why](std::string reason) -> std::shared_ptr<Sound> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return nullptr;
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail(std::error_code(errno, std::generic_category()).message());
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    const auto size = statted ? static_cast<std::uintmax_t>(st.st_size) : 0;
    // Checked before the size is used, as st_size only tells the length of the contents for a
    // regular file.
    if (!statted || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (size > kMaxMixerBytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(kMaxMixerBytes) + " bytes");
    }
    // The header is decoded straight from the mapping, so all its bytes must be there. An empty
    // file, which mmap refuses, stops here as well.
    if (size < mixfile::kHeaderBytes) {
        ::close(fd);
        return fail("too short for a sound header");
    }
    void* base = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping stays without it
    if (base == MAP_FAILED) {
        return fail("cannot be mapped");
    }
    // Owns the mapping from here on, so each failed check below unmaps it on return. The size is
    // captured because munmap needs it.
    const std::shared_ptr<const void> mapping(
        base, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
    const auto* bytes = static_cast<const std::uint8_t*>(base);
    const auto header = mixfile::decodeHeader({bytes, mixfile::kHeaderBytes});
    if (!header) {
        return fail("not a mixer sound file");
    }
    if (header->channels != 1 && header->channels != 2) {
        return fail(std::to_string(header->channels) + " channels, only mono or stereo");
    }
    if (header->rate != kSampleRate) {
        return fail(std::to_string(header->rate) + " Hz, only " + std::to_string(kSampleRate));
    }
    // Worked out in the wide type, so a huge frame count cannot wrap round to a matching size. The
    // exact match also keeps the mixer from reading past the mapping.
    const std::uintmax_t expected =
        mixfile::kHeaderBytes + std::uintmax_t{header->frames} * header->channels * sizeof(float);
    if (expected != size) {
        return fail("the size does not match the header (truncated?)");
    }
    // Read ahead in the background, so the mixer seldom waits for the disk.
    ::madvise(base, size, MADV_WILLNEED);
    // Shares ownership with `mapping` while pointing past the header, so the file stays mapped
    // until the last holder of the samples is gone.
    std::shared_ptr<const float> samples(
        mapping, reinterpret_cast<const float*>(bytes + mixfile::kHeaderBytes));
    return std::make_shared<Sound>(std::move(name), std::move(samples), header->frames,
                                   header->channels);
}

// Walks the chunks for the format and the data, then converts the samples to stereo floats. Both
// chunks are checked for after the walk, so they may come in either order.
std::shared_ptr<Sound> decodeWav(std::string name, std::span<const std::uint8_t> bytes,
                                 std::string* why) {
    auto fail = [why](std::string reason) -> std::shared_ptr<Sound> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return nullptr;
    };
    if (bytes.size() > kMaxWavBytes) {
        return fail("larger than " + std::to_string(kMaxWavBytes) + " bytes");
    }
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        return fail("not a RIFF WAVE file");
    }
    bool haveFormat = false;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer than that left at the end are ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Subtracting from the file size cannot wrap, as the loop condition keeps `body` within
        // it. Adding `size` to `body` instead could overflow where size_t is 32 bits.
        if (size > bytes.size() - body) {
            return fail("chunk runs past the end of the file (truncated?)");
        }
        if (tagIs(bytes, at, "fmt ")) {
            // The fields read below take up the first 16 bytes of the chunk.
            if (size < 16) {
                return fail("format chunk too short");
            }
            std::uint16_t format = le16(bytes, body);
            channels = le16(bytes, body + 2);
            rate = le32(bytes, body + 4);
            const std::uint16_t blockAlign = le16(bytes, body + 12);
            const std::uint16_t bits = le16(bytes, body + 14);
            // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes are the real tag.
            if (format == 0xFFFE && size >= 40) {
                format = le16(bytes, body + 24);
            }
            if (format != 1) {
                return fail("not PCM (format " + std::to_string(format) + ")");
            }
            if (bits != 16) {
                return fail(std::to_string(bits) + "-bit samples, only 16-bit is read");
            }
            if (channels != 1 && channels != 2) {
                return fail(std::to_string(channels) + " channels, only mono or stereo");
            }
            if (rate != 44100 && rate != 22050) {
                return fail(std::to_string(rate) + " Hz, only 44100 or 22050");
            }
            // sample() steps through the data two bytes a sample with no gaps, so a frame must be
            // 2 bytes in mono and 4 in stereo.
            if (blockAlign != channels * 2) {
                return fail("block size does not match the channels");
            }
            haveFormat = true;
        } else if (tagIs(bytes, at, "data") && !haveData) {
            data = bytes.subspan(body, size);
            haveData = true;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) {
        return fail("no format chunk");
    }
    if (!haveData) {
        return fail("no data chunk");
    }

    const std::size_t inFrames = data.size() / (channels * 2u);  // a partial last frame is dropped
    auto sample = [&](std::size_t frame, std::size_t channel) {
        // The cast to a signed type restores negative samples: 0x8000 becomes -32768 and so -1.0,
        // while 32767 gives just under 1.
        const auto raw = static_cast<std::int16_t>(le16(data, (frame * channels + channel) * 2));
        return static_cast<float>(raw) / 32768.0f;
    };
    // The lower rate is doubled by adding a frame after each one. Samples 0.2 and 0.6 become 0.2,
    // 0.4, 0.6, 0.6.
    const std::size_t factor = rate == 22050 ? 2 : 1;
    std::vector<float> out;
    out.reserve(inFrames * factor * 2);
    for (std::size_t f = 0; f < inFrames; ++f) {
        const float l = sample(f, 0);
        // Mono is written to both sides, as the constructor used below expects stereo pairs.
        const float r = channels == 2 ? sample(f, 1) : l;
        out.push_back(l);
        out.push_back(r);
        if (factor == 2) {
            // Halfway to the next frame (the last frame repeats).
            const std::size_t next = f + 1 < inFrames ? f + 1 : f;
            const float nl = sample(next, 0);
            const float nr = channels == 2 ? sample(next, 1) : nl;
            out.push_back((l + nl) / 2);
            out.push_back((r + nr) / 2);
        }
    }
    return std::make_shared<Sound>(std::move(name), std::move(out));
}

SoundLibrary::SoundLibrary(std::vector<fs::path> folders, DebugOutput& debug)
    : folders_(std::move(folders)), debug_(debug) {}

// A sound already held under the same name is replaced; null is ignored. Channels playing the old
// one share its samples and go on.
void SoundLibrary::add(std::shared_ptr<Sound> sound) {
    if (sound) {
        std::string name = sound->name();
        loaded_[std::move(name)] = std::move(sound);
    }
}

namespace {

// The sound of a WAV file, read whole and decoded.
std::shared_ptr<Sound> readWav(std::string name, const fs::path& path, std::string* why) {
    // `why` is written without a null check here, so the caller must pass a string. The size is
    // checked before the buffer is allocated.
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) {
        *why = ec.message();
        return nullptr;
    }
    if (size > kMaxWavBytes) {
        *why = "larger than " + std::to_string(kMaxWavBytes) + " bytes";
        return nullptr;
    }
    // One read of the whole file: going through a stream iterator byte by byte took half of
    // the start-up.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Catches a file that cannot be opened or that shrank after its size was taken.
    if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
        *why = "cannot be read whole";
        return nullptr;
    }
    return decodeWav(std::move(name), bytes, why);
}

}  // namespace

// Sounds already loaded or added come first, so add() can still supply a name whose file failed
// before. A name with no file returns null without a report and is looked for again on the next
// call.
std::shared_ptr<Sound> SoundLibrary::find(std::string_view name) {
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        return it->second;
    }
    if (!isSafeSoundName(name) || reported_.contains(name)) {
        return nullptr;
    }
    std::string stem(name);
    // "click" and "click.wav" lead to the same files, but each is kept under the name it was asked
    // by.
    if (stem.ends_with(".wav")) {
        stem.resize(stem.size() - 4);
    }
    // The mixer's own form first: a WAV beside it is only its source.
    const std::string mixerFile = stem + std::string(mixfile::kExtension);
    const std::string wavFile = stem + ".wav";
    // Folder order comes before form: a WAV in the first folder wins over a mixer file in the
    // second.
    for (const auto& folder : folders_) {
        for (const bool mapped : {true, false}) {
            const fs::path path = folder / (mapped ? mixerFile : wavFile);
            std::error_code ec;
            if (!fs::is_regular_file(path, ec)) {
                continue;
            }
            std::string why;
            std::shared_ptr<Sound> sound = mapped ? mapMixerSound(std::string(name), path, &why)
                                                  : readWav(std::string(name), path, &why);
            // A file that exists but cannot be used ends the search; neither the WAV beside it nor
            // a later folder is tried.
            if (!sound) {
                // Once per name: the game may ask for it on every click.
                reported_.emplace(name);
                debug_.line("Sound: cannot use " + path.string() + ": " + why);
                return nullptr;
            }
            loaded_.emplace(std::string(name), sound);
            return sound;
        }
    }
    return nullptr;
}

// Shares the mixer's mutex and the sound's samples, so the channel depends on neither object
// staying alive. startFrame_ is kept apart from frame_ because each repeat goes back to it.
SoundChannel::SoundChannel(Key, std::shared_ptr<std::mutex> lock, const Sound& sound,
                           std::size_t startFrame, std::int64_t plays, double volume, double pan)
    : lock_(std::move(lock)),
      samples_(sound.samples_),
      length_(sound.frames()),
      stride_(static_cast<std::size_t>(sound.channels())),
      startFrame_(startFrame),
      frame_(startFrame),
      playsLeft_(plays),
      volume_(volume),
      pan_(pan) {}

double SoundChannel::volume() const {
    std::lock_guard guard(*lock_);
    return volume_;
}

void SoundChannel::setVolume(double volume) {
    std::lock_guard guard(*lock_);
    volume_ = volume;
}

double SoundChannel::pan() const {
    std::lock_guard guard(*lock_);
    return pan_;
}

void SoundChannel::setPan(double pan) {
    std::lock_guard guard(*lock_);
    pan_ = pan;
}

// Only sets a flag; the channel leaves the mixer's list at the next play() or mix(). A stopped
// channel sends no soundComplete, even if it had ended and was waiting for pump().
void SoundChannel::stop() {
    std::lock_guard guard(*lock_);
    stopped_ = true;
}

// Milliseconds from the start of the sound, not of the playback: it begins at the start offset and
// drops back there on each repeat.
double SoundChannel::position() const {
    std::lock_guard guard(*lock_);
    return static_cast<double>(frame_) * 1000.0 / kSampleRate;
}

bool SoundChannel::playing() const {
    std::lock_guard guard(*lock_);
    return !ended_ && !stopped_;
}

Mixer::Mixer() : lock_(std::make_shared<std::mutex>()) {}

// Returns null when all channels are taken. `loops` is the total number of plays, and anything
// below 2 means one.
std::shared_ptr<SoundChannel> Mixer::play(const Sound& sound, double startMs, int loops,
                                          double volume, double pan) {
    const std::size_t frames = sound.frames();
    // Compare in double before converting: a huge or NaN offset must not overflow the cast.
    const double startFrames =
        std::isfinite(startMs) && startMs > 0 ? std::floor(startMs * kSampleRate / 1000.0) : 0.0;
    // An offset past the end becomes `frames`, which is handled below as nothing to play.
    const std::size_t start =
        startFrames >= static_cast<double>(frames) ? frames : static_cast<std::size_t>(startFrames);
    const std::int64_t plays = loops > 1 ? loops : 1;

    std::lock_guard guard(*lock_);
    // Makes room first, so channels stopped since the last mix do not count against the limit.
    retireFinishedChannels();
    if (channels_.size() >= kMaxChannels) {
        return nullptr;
    }
    auto channel = std::make_shared<SoundChannel>(SoundChannel::Key{}, lock_, sound, start, plays,
                                                  volume, pan);
    // Going through completed_ delays soundComplete until the next pump(), which gives the caller
    // time to add a listener to the returned channel.
    if (start >= frames) {
        // Nothing to play: it ends at once (and does not spin through its loops).
        channel->ended_ = true;
        completed_.push_back(channel);
    } else {
        channels_.push_back(channel);
    }
    return channel;
}

// Adds up to `frames` frames of each channel into `out`, which must hold twice as many floats.
// With a null `out` nothing is written, but channels advance, repeat and end just the same.
void Mixer::mix(float* out, std::size_t frames) {
    if (out != nullptr) {
        std::fill(out, out + frames * 2, 0.0f);
    }
    std::lock_guard guard(*lock_);
    const double global = gain(globalVolume_);
    for (const auto& channel : channels_) {
        SoundChannel& c = *channel;
        if (c.stopped_ || c.ended_) {
            continue;
        }
        const double p = balance(c.pan_);
        const double v = gain(c.volume_) * global;
        // Pan only turns down the far side: at 0.25 the left plays at 0.75 and the right in full,
        // and at -1 the right is silent.
        const auto leftGain = static_cast<float>(v * (p > 0 ? 1 - p : 1));
        const auto rightGain = static_cast<float>(v * (p < 0 ? 1 + p : 1));
        const float* s = c.samples_.get();
        const std::size_t length = c.length_;
        const std::size_t stride = c.stride_;
        const std::size_t right = stride - 1;  // a mono frame's one sample plays on both sides
        std::size_t i = 0;
        // One pass may cover several plays. With 100 frames, two plays and a buffer of 150, it
        // mixes 100, goes back to the start and mixes 50 more.
        while (i < frames) {
            // Mix straight up to the end of the sound or of the buffer.
            const std::size_t run = std::min(frames - i, length - c.frame_);
            for (std::size_t k = 0; out != nullptr && k < run; ++k) {
                const float* frame = s + (c.frame_ + k) * stride;
                out[(i + k) * 2] += frame[0] * leftGain;
                out[(i + k) * 2 + 1] += frame[right] * rightGain;
            }
            i += run;
            c.frame_ += run;
            // Handled as soon as the end is reached, so an active channel always has frames left
            // when the loop comes round. Otherwise `run` would be 0 and the loop would not finish.
            if (c.frame_ == length) {
                if (--c.playsLeft_ > 0) {
                    c.frame_ = c.startFrame_;  // seamless: the next play starts on the next frame
                } else {
                    c.ended_ = true;
                    completed_.push_back(channel);
                    break;
                }
            }
        }
    }
    // Must wait until the loop is done, as it removes entries from the list being walked.
    retireFinishedChannels();
    // Limits the sum, not each channel, so loud channels can still cancel out. NaN needs its own
    // test because clamp lets it through.
    for (std::size_t i = 0; out != nullptr && i < frames * 2; ++i) {
        out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
    }
}

// Called with the lock held. Moving a stopped channel out leaves a null entry, which the erase
// then drops together with the ended ones.
void Mixer::retireFinishedChannels() {
    // Ended channels are held by completed_ until pump(); stopped ones move to retired_.
    for (auto& c : channels_) {
        if (c->stopped_) {
            retired_.push_back(std::move(c));
        }
    }
    std::erase_if(channels_, [](const auto& c) { return !c || c->ended_; });
}

std::size_t Mixer::pump() {
    std::vector<std::shared_ptr<SoundChannel>> ended;
    std::vector<std::shared_ptr<SoundChannel>> retired;
    {
        std::lock_guard guard(*lock_);
        // Takes both lists in one short lock. The locals let go of their channels on return, after
        // the lock is released, and channels that finish during the dispatch wait for the next
        // pump().
        ended.swap(completed_);
        retired.swap(retired_);
    }
    std::size_t sent = 0;
    // Outside the lock: listeners play and stop sounds.
    for (const auto& channel : ended) {
        bool stopped = false;
        {
            std::lock_guard guard(*lock_);
            // Read again right before each event, since an earlier listener in this same pass may
            // have stopped this channel.
            stopped = channel->stopped_;
        }
        if (stopped) {
            continue;
        }
        Event e(ev::soundComplete);
        channel->dispatchEvent(e);
        ++sent;
    }
    return sent;
}

void Mixer::setGlobalVolume(double volume) {
    std::lock_guard guard(*lock_);
    globalVolume_ = volume;
}

double Mixer::globalVolume() const {
    std::lock_guard guard(*lock_);
    return globalVolume_;
}

// Leaves out channels that are stopped but still in the list.
std::size_t Mixer::activeChannels() const {
    std::lock_guard guard(*lock_);
    return static_cast<std::size_t>(
        std::count_if(channels_.begin(), channels_.end(),
                      [](const auto& c) { return !c->stopped_ && !c->ended_; }));
}

void SilentBackend::advance(double ms) {
    if (!std::isfinite(ms) || ms <= 0) {
        return;
    }
    // Carries the part of a frame left over, so short steps do not drift. At 44100 Hz, 16 ms is
    // 705.6 frames: the first step mixes 705 and the second 706.
    pending_ += ms * kSampleRate / 1000.0;
    auto frames = static_cast<std::size_t>(std::floor(pending_));
    pending_ -= static_cast<double>(frames);
    if (!recording_) {
        if (frames > 0) {
            // Without recording the samples are not needed, but channels must still move on and
            // end on time.
            mixer_.mix(nullptr, frames);
        }
        return;
    }
    // Mixing in pieces keeps the buffer at a fixed size however long the step is; recorded_ grows
    // by every piece.
    constexpr std::size_t kChunk = 4096;
    buffer_.resize(kChunk * 2);
    while (frames > 0) {
        const std::size_t n = std::min(frames, kChunk);
        mixer_.mix(buffer_.data(), n);
        recorded_.insert(recorded_.end(), buffer_.begin(),
                         buffer_.begin() + static_cast<std::ptrdiff_t>(n * 2));
        frames -= n;
    }
}

SoundSystem::SoundSystem(std::vector<fs::path> folders, DebugOutput& debug)
    : library_(std::move(folders), debug), silent_(mixer_) {}

// Pumps after the silent mix, so sounds that end in this step report within the same call. With
// devicePulls_ set only the pump runs.
void SoundSystem::advance(double elapsedMs) {
    if (!devicePulls_) {
        silent_.advance(elapsedMs);
    }
    mixer_.pump();
}

}  // namespace host
