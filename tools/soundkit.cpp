// The stand-in sound kit: every effect and music loop the game plays, synthesised from code so
// the repository carries no audio files. Output is deterministic (a fixed-seed noise source and
// no clock or locale input), mono at 44.1 kHz in the mixer's own form (host/MixerSoundFile.h),
// so the game maps the files and decodes nothing while it runs.
//
// Usage: soundkit OUTPUT_DIR   (writes OUTPUT_DIR/<stem>.f32 for every entry of kSounds, the
//                               stem being the name without ".wav")
//        soundkit --list       (prints the library names, one a line)
//
// To add a sound: add one line to kSounds with its library name and a recipe.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "host/MixerSoundFile.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 2.0 * std::numbers::pi;

// A mono buffer of float samples with helpers to add voices into it. Loops wrap their tails
// around the end so the last sample joins the first without a click.
class Buffer {
  public:
    Buffer(double seconds, bool loop)
        : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), loop_(loop) {}

    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

    void add(long index, double value) {
        const long n = static_cast<long>(samples_.size());
        if (loop_) {
            index = ((index % n) + n) % n;
        } else if (index < 0 || index >= n) {
            return;
        }
        samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
    }

    // Scales to the given peak; silent buffers stay silent.
    void normalize(double peak) {
        float top = 0.0f;
        for (float s : samples_) {
            top = std::max(top, std::fabs(s));
        }
        if (top <= 0.0f) {
            return;
        }
        const auto k = static_cast<float>(peak / top);
        for (float& s : samples_) {
            s *= k;
        }
    }

    // A short fade at both ends of one-shot sounds so no sound starts or stops with a click.
    void fadeEdges(double seconds) {
        if (loop_) {
            return;
        }
        const auto n = std::min(samples_.size() / 2, static_cast<std::size_t>(seconds * kRate));
        for (std::size_t i = 0; i < n; ++i) {
            const auto g = static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
            samples_[i] *= g;
            samples_[samples_.size() - 1 - i] *= g;
        }
    }

    const std::vector<float>& samples() const { return samples_; }

  private:
    std::vector<float> samples_;
    bool loop_;
};

// Deterministic noise (xorshift32), values in [-1, 1).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

enum class Wave { Sine, Triangle, Soft, Bell, Pluck };

double waveAt(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::fabs(p - 0.5);
        case Wave::Soft:  // a warm square: odd partials rolled off
            return std::sin(kTau * p) + std::sin(3 * kTau * p) / 5.0 +
                   std::sin(5 * kTau * p) / 12.0;
        case Wave::Bell:
            return std::sin(kTau * p) + 0.4 * std::sin(kTau * 2.76 * p) +
                   0.2 * std::sin(kTau * 5.4 * p);
        case Wave::Pluck:
            return std::sin(kTau * p) + 0.5 * std::sin(2 * kTau * p) +
                   0.25 * std::sin(3 * kTau * p);
    }
    return 0.0;
}

// One tone: frequency glides from hz to hzEnd, exponential decay after a short attack.
struct Tone {
    double start = 0;     // seconds
    double length = 0.2;  // seconds
    double hz = 440;
    double hzEnd = 0;  // 0: no glide
    double gain = 0.5;
    double decay = 6.0;     // 1/s; larger is shorter
    double attack = 0.004;  // seconds
    Wave wave = Wave::Sine;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of hz
};

void addTone(Buffer& b, const Tone& t) {
    const long first = std::lround(t.start * kRate);
    const long count = std::lround(t.length * kRate);
    const double hzEnd = t.hzEnd > 0 ? t.hzEnd : t.hz;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double u = static_cast<double>(i) / static_cast<double>(count);
        double hz = t.hz * std::pow(hzEnd / t.hz, u);
        if (t.vibratoDepth > 0) {
            hz *= 1.0 + t.vibratoDepth * std::sin(kTau * t.vibratoHz * s);
        }
        phase += hz / kRate;
        const double env = std::min(1.0, s / t.attack) * std::exp(-t.decay * s) *
                           std::min(1.0, (t.length - s) / 0.006);
        b.add(first + i, t.gain * env * waveAt(t.wave, phase));
    }
}

// Filtered noise burst: a one-pole low-pass whose cut-off glides, minus a slower one for a band.
struct Hiss {
    double start = 0;
    double length = 0.2;
    double cutoff = 3000;  // Hz
    double cutoffEnd = 0;  // 0: fixed
    double lowCut = 0;     // Hz; removes rumble below
    double gain = 0.5;
    double decay = 8.0;
    double attack = 0.003;
    std::uint32_t seed = 1;
    double crackle = 0;  // 0..1: share of sparse pops (sizzle)
};

void addHiss(Buffer& b, const Hiss& h) {
    Noise noise(h.seed);
    const long first = std::lround(h.start * kRate);
    const long count = std::lround(h.length * kRate);
    const double cutEnd = h.cutoffEnd > 0 ? h.cutoffEnd : h.cutoff;
    double lp = 0, lp2 = 0;
    for (long i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double u = static_cast<double>(i) / static_cast<double>(count);
        const double cut = h.cutoff * std::pow(cutEnd / h.cutoff, u);
        const double a = 1.0 - std::exp(-kTau * cut / kRate);
        double x = noise.next();
        if (h.crackle > 0) {
            const double pop = noise.next();
            x = x * (1.0 - h.crackle) + (pop > 0.985 ? 6.0 * noise.next() : 0.0) * h.crackle;
        }
        lp += a * (x - lp);
        double y = lp;
        if (h.lowCut > 0) {
            lp2 += (1.0 - std::exp(-kTau * h.lowCut / kRate)) * (lp - lp2);
            y = lp - lp2;
        }
        const double env = std::min(1.0, s / h.attack) * std::exp(-h.decay * s) *
                           std::min(1.0, (h.length - s) / 0.006);
        b.add(first + i, h.gain * env * y);
    }
}

// ---------------------------------------------------------------------------------------------
// Music: a small pattern sequencer. A track is a chord progression (one chord a bar), a bass
// figure, a melody drawn from the chord tones and a light percussion groove.

struct TrackStyle {
    double bpm;
    int root;                   // MIDI note of the key's tonic (around C4)
    std::array<int, 8> chords;  // scale degree (0-based, major scale) of each bar
    bool minor;
    std::array<int, 16> melody;    // per 16th step of a bar: -1 rest, else chord-tone index
    std::array<int, 8> bassSteps;  // per 8th note: -1 rest, 0 root, 1 fifth, 2 octave
    Wave lead;
    double swing;  // 0..0.3 delay of off-beat 16ths
    std::uint32_t seed;
};

int scaleNote(int root, int degree, bool minor) {
    static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
    const auto& scale = minor ? kMinor : kMajor;
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int idx = degree - octave * 7;
    return root + 12 * octave + scale[static_cast<std::size_t>(idx)];
}

Buffer makeMusic(const TrackStyle& st) {
    const double beat = 60.0 / st.bpm;
    const int bars = 8;
    Buffer b(bars * 4 * beat, true);
    Noise pick(st.seed);
    for (int bar = 0; bar < bars; ++bar) {
        const double barStart = bar * 4 * beat;
        const int deg = st.chords[static_cast<std::size_t>(bar)];
        const std::array<int, 3> chord{scaleNote(st.root, deg, st.minor),
                                       scaleNote(st.root, deg + 2, st.minor),
                                       scaleNote(st.root, deg + 4, st.minor)};
        // Pad: the chord held softly through the bar, in the octave below the melody.
        for (int n : chord) {
            addTone(b, {.start = barStart,
                        .length = 4 * beat,
                        .hz = noteHz(n - 12),
                        .gain = 0.05,
                        .decay = 0.3,
                        .attack = 0.08,
                        .wave = Wave::Triangle});
        }
        // Bass on eighth notes.
        for (int e = 0; e < 8; ++e) {
            const int step = st.bassSteps[static_cast<std::size_t>(e)];
            if (step < 0) {
                continue;
            }
            const int n = chord[0] - 24 + (step == 1 ? 7 : step == 2 ? 12 : 0);
            addTone(b, {.start = barStart + e * beat / 2,
                        .length = beat / 2 * 0.9,
                        .hz = noteHz(n),
                        .gain = 0.28,
                        .decay = 5.0,
                        .wave = Wave::Pluck});
        }
        // Melody on sixteenths; the last bar of each half varies for a sense of phrase.
        for (int s = 0; s < 16; ++s) {
            int idx = st.melody[static_cast<std::size_t>(s)];
            if (idx < 0) {
                continue;
            }
            if (bar % 4 == 3 && s >= 8) {
                idx = (idx + 1) % 3;
            }
            const double off = (s % 2 == 1) ? st.swing * beat / 4 : 0.0;
            const int octaveUp = (pick.next() > 0.6) ? 12 : 0;
            addTone(b, {.start = barStart + s * beat / 4 + off,
                        .length = beat * 0.7,
                        .hz = noteHz(chord[static_cast<std::size_t>(idx)] + octaveUp),
                        .gain = 0.16,
                        .decay = 4.0,
                        .attack = 0.006,
                        .wave = st.lead,
                        .vibratoHz = 5.5,
                        .vibratoDepth = 0.004});
        }
        // Percussion: soft kick on beats 1 and 3, shaker on eighths, rim on 2 and 4.
        for (int q = 0; q < 4; ++q) {
            const double t = barStart + q * beat;
            if (q % 2 == 0) {
                addTone(b, {.start = t,
                            .length = 0.18,
                            .hz = 110,
                            .hzEnd = 45,
                            .gain = 0.35,
                            .decay = 18.0,
                            .attack = 0.002});
            } else {
                addHiss(b, {.start = t,
                            .length = 0.08,
                            .cutoff = 5000,
                            .lowCut = 1500,
                            .gain = 0.22,
                            .decay = 40.0,
                            .seed = st.seed + static_cast<std::uint32_t>(bar * 4 + q)});
            }
            for (int h = 0; h < 2; ++h) {
                addHiss(b, {.start = t + h * beat / 2,
                            .length = 0.05,
                            .cutoff = 9000,
                            .lowCut = 4000,
                            .gain = 0.07,
                            .decay = 60.0,
                            .seed = st.seed * 7 + static_cast<std::uint32_t>(bar * 8 + q * 2 + h)});
            }
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// Effect recipes.

Buffer chime(std::initializer_list<int> notes, double spacing, double ring, double gain = 0.5,
             Wave wave = Wave::Bell) {
    Buffer b(spacing * static_cast<double>(notes.size()) + ring, false);
    int i = 0;
    for (int n : notes) {
        addTone(b, {.start = i * spacing,
                    .length = ring,
                    .hz = noteHz(n),
                    .gain = gain,
                    .decay = 4.0 / ring,
                    .wave = wave});
        ++i;
    }
    return b;
}

Buffer clank(double baseHz, std::uint32_t seed) {
    Buffer b(0.45, false);
    const std::array<double, 5> ratios{1.0, 2.32, 3.17, 4.41, 5.93};
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        addTone(b, {.length = 0.45,
                    .hz = baseHz * ratios[i],
                    .gain = 0.3 / (1.0 + static_cast<double>(i)),
                    .decay = 9.0 + 3.0 * static_cast<double>(i)});
    }
    addHiss(b, {.length = 0.05, .cutoff = 6000, .gain = 0.4, .decay = 60, .seed = seed});
    return b;
}

using Recipe = std::function<Buffer()>;

struct SoundDef {
    std::string_view name;  // library name; the file is this name, with ".wav" added when missing
    Recipe make;
};

// Every sound the game plays, by library name.
const std::vector<SoundDef>& soundTable() {
    static const std::vector<SoundDef> table = {
        // Music loops: started together and cross-faded by the game.
        {"title_music",
         [] {
             return makeMusic({.bpm = 120,
                               .root = 60,
                               .chords = {0, 3, 4, 0, 5, 3, 4, 4},
                               .minor = false,
                               .melody = {0, -1, 1, 2, -1, 1, 0, -1, 2, -1, 1, -1, 0, 1, 2, -1},
                               .bassSteps = {0, -1, 1, -1, 0, 2, 1, -1},
                               .lead = Wave::Pluck,
                               .swing = 0.1,
                               .seed = 11});
         }},
        {"orderscreen_music",
         [] {
             return makeMusic(
                 {.bpm = 104,
                  .root = 67,
                  .chords = {0, 5, 3, 4, 0, 5, 1, 4},
                  .minor = false,
                  .melody = {0, -1, -1, 1, -1, -1, 2, -1, 1, -1, -1, 0, -1, -1, -1, -1},
                  .bassSteps = {0, -1, -1, 1, 0, -1, 1, -1},
                  .lead = Wave::Triangle,
                  .swing = 0.2,
                  .seed = 23});
         }},
        {"grillscreen_music",
         [] {
             return makeMusic({.bpm = 132,
                               .root = 62,
                               .chords = {0, 0, 5, 6, 0, 3, 4, 4},
                               .minor = true,
                               .melody = {0, 1, 2, 1, 0, -1, 2, -1, 1, 2, 0, -1, 2, 1, 0, -1},
                               .bassSteps = {0, 0, 1, 0, 0, 2, 1, 0},
                               .lead = Wave::Soft,
                               .swing = 0.0,
                               .seed = 37});
         }},
        {"buildscreen_music",
         [] {
             return makeMusic({.bpm = 116,
                               .root = 65,
                               .chords = {0, 4, 5, 3, 0, 4, 3, 4},
                               .minor = false,
                               .melody = {2, -1, 0, -1, 1, -1, 2, 2, -1, 1, -1, 0, 1, -1, -1, -1},
                               .bassSteps = {0, -1, 1, 2, 0, -1, 1, 2},
                               .lead = Wave::Pluck,
                               .swing = 0.15,
                               .seed = 41});
         }},
        {"other_music",
         [] {
             return makeMusic(
                 {.bpm = 92,
                  .root = 57,
                  .chords = {0, 5, 2, 6, 0, 5, 3, 4},
                  .minor = true,
                  .melody = {0, -1, -1, -1, 2, -1, 1, -1, -1, -1, 0, -1, 1, -1, -1, -1},
                  .bassSteps = {0, -1, -1, -1, 1, -1, -1, -1},
                  .lead = Wave::Triangle,
                  .swing = 0.0,
                  .seed = 53});
         }},

        // Interface.
        {"buttonclick.wav",
         [] {
             Buffer b(0.06, false);
             addTone(b, {.length = 0.05, .hz = 1900, .hzEnd = 1300, .gain = 0.5, .decay = 70});
             addHiss(b, {.length = 0.02, .cutoff = 7000, .gain = 0.25, .decay = 200, .seed = 2});
             return b;
         }},
        {"talkbubble.wav",
         [] {
             Buffer b(0.16, false);
             addTone(b, {.length = 0.14,
                         .hz = 420,
                         .hzEnd = 980,
                         .gain = 0.55,
                         .decay = 14,
                         .wave = Wave::Triangle});
             return b;
         }},
        {"boing.wav",
         [] {
             Buffer b(0.5, false);
             addTone(b, {.length = 0.5,
                         .hz = 330,
                         .hzEnd = 140,
                         .gain = 0.6,
                         .decay = 5,
                         .wave = Wave::Triangle,
                         .vibratoHz = 14,
                         .vibratoDepth = 0.06});
             return b;
         }},

        // Counter and service.
        {"doorchime.wav",
         [] {
             return chime({76, 72}, 0.32, 1.2, 0.45);
         }},
        {"dropticket.wav",
         [] {
             Buffer b(0.15, false);
             addHiss(b, {.length = 0.12,
                         .cutoff = 2500,
                         .cutoffEnd = 900,
                         .lowCut = 300,
                         .gain = 0.7,
                         .decay = 22,
                         .seed = 5});
             return b;
         }},
        {"grabticket.wav",
         [] {
             Buffer b(0.14, false);
             addHiss(b, {.length = 0.1,
                         .cutoff = 1200,
                         .cutoffEnd = 5000,
                         .lowCut = 600,
                         .gain = 0.6,
                         .decay = 18,
                         .seed = 6});
             return b;
         }},
        {"getstar.wav",
         [] {
             return chime({84, 88, 91, 96}, 0.06, 0.6, 0.35, Wave::Sine);
         }},
        {"singlecoin.wav",
         [] {
             return chime({83, 88}, 0.07, 0.5, 0.4, Wave::Sine);
         }},
        {"multicoin.wav",
         [] {
             Buffer b(0.9, false);
             const std::array<int, 6> notes{83, 88, 86, 91, 88, 95};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 addTone(b, {.start = 0.07 * static_cast<double>(i),
                             .length = 0.4,
                             .hz = noteHz(notes[i]),
                             .gain = 0.3,
                             .decay = 10});
             }
             return b;
         }},
        {"giveorder_drumroll.wav",
         [] {
             Buffer b(2.6, false);
             for (int i = 0; i < 80; ++i) {
                 const double t = i / 32.0;
                 addHiss(b, {.start = t,
                             .length = 0.06,
                             .cutoff = 4000,
                             .lowCut = 700,
                             .gain = 0.15 + 0.35 * t / 2.5,
                             .decay = 45,
                             .seed = 100 + static_cast<std::uint32_t>(i)});
             }
             return b;
         }},
        {"startofday.wav",
         [] {
             return chime({72, 76, 79, 84, 79, 84}, 0.12, 0.7, 0.35, Wave::Pluck);
         }},
        {"endofday.wav",
         [] {
             Buffer b(1.8, false);
             const std::array<int, 5> notes{67, 72, 76, 79, 84};
             for (std::size_t i = 0; i < notes.size(); ++i) {
                 addTone(b, {.start = 0.13 * static_cast<double>(i),
                             .length = 1.2,
                             .hz = noteHz(notes[i]),
                             .gain = 0.3,
                             .decay = 2.5,
                             .wave = Wave::Soft,
                             .vibratoHz = 5,
                             .vibratoDepth = 0.005});
             }
             for (int n : {72, 76, 79}) {
                 addTone(b, {.start = 0.65,
                             .length = 1.15,
                             .hz = noteHz(n),
                             .gain = 0.2,
                             .decay = 2.0,
                             .wave = Wave::Triangle});
             }
             return b;
         }},
        {"customer_overjoyed.wav",
         [] {
             return chime({72, 76, 79, 84}, 0.08, 0.45, 0.4, Wave::Pluck);
         }},
        {"customer_happy.wav",
         [] {
             return chime({67, 72}, 0.1, 0.45, 0.4, Wave::Pluck);
         }},
        {"customer_decent.wav",
         [] {
             return chime({67, 69}, 0.14, 0.4, 0.35, Wave::Triangle);
         }},
        {"customer_worried.wav",
         [] {
             return chime({67, 66}, 0.16, 0.45, 0.35, Wave::Triangle);
         }},
        {"customer_upset.wav",
         [] {
             return chime({64, 61, 57}, 0.16, 0.5, 0.35, Wave::Soft);
         }},
        {"customer_pissed.wav",
         [] {
             Buffer b(0.7, false);
             addTone(b, {.length = 0.65,
                         .hz = 180,
                         .hzEnd = 90,
                         .gain = 0.45,
                         .decay = 3,
                         .wave = Wave::Soft,
                         .vibratoHz = 22,
                         .vibratoDepth = 0.05});
             return b;
         }},

        // Grill.
        {"grabpan_1.wav", [] { return clank(310, 7); }},
        {"grabpan_2.wav", [] { return clank(270, 8); }},
        {"panstove_1.wav",
         [] {
             Buffer b = clank(190, 9);
             addTone(b, {.length = 0.2, .hz = 90, .hzEnd = 60, .gain = 0.4, .decay = 20});
             return b;
         }},
        {"panstove_2.wav",
         [] {
             Buffer b = clank(170, 10);
             addTone(b, {.length = 0.2, .hz = 80, .hzEnd = 55, .gain = 0.4, .decay = 20});
             return b;
         }},
        {"panslide.wav",
         [] {
             Buffer b(0.45, false);
             addHiss(b, {.length = 0.42,
                         .cutoff = 900,
                         .cutoffEnd = 2600,
                         .lowCut = 250,
                         .gain = 0.6,
                         .decay = 4,
                         .attack = 0.05,
                         .seed = 11});
             return b;
         }},
        {"grabutensil.wav",
         [] {
             Buffer b(0.25, false);
             addTone(b,
                     {.length = 0.25, .hz = 2400, .gain = 0.25, .decay = 20, .wave = Wave::Bell});
             addHiss(b, {.length = 0.03, .cutoff = 8000, .gain = 0.2, .decay = 100, .seed = 12});
             return b;
         }},
        {"flip_meat.wav",
         [] {
             Buffer b(0.4, false);
             addHiss(b, {.length = 0.18,
                         .cutoff = 600,
                         .cutoffEnd = 3000,
                         .lowCut = 200,
                         .gain = 0.55,
                         .decay = 6,
                         .attack = 0.03,
                         .seed = 13});
             addHiss(b, {.start = 0.16,
                         .length = 0.22,
                         .cutoff = 6000,
                         .lowCut = 2000,
                         .gain = 0.4,
                         .decay = 10,
                         .seed = 14,
                         .crackle = 0.5});
             return b;
         }},
        {"cut_meat.wav",
         [] {
             Buffer b(0.25, false);
             addHiss(b, {.length = 0.08,
                         .cutoff = 5000,
                         .lowCut = 1500,
                         .gain = 0.5,
                         .decay = 40,
                         .seed = 15});
             addTone(
                 b,
                 {.start = 0.02, .length = 0.15, .hz = 140, .hzEnd = 80, .gain = 0.5, .decay = 25});
             return b;
         }},
        {"pourpan.wav",
         [] {
             Buffer b(0.9, false);
             addHiss(b, {.length = 0.9,
                         .cutoff = 7000,
                         .lowCut = 1800,
                         .gain = 0.5,
                         .decay = 2.5,
                         .attack = 0.04,
                         .seed = 16,
                         .crackle = 0.6});
             addHiss(b, {.length = 0.35,
                         .cutoff = 500,
                         .cutoffEnd = 250,
                         .gain = 0.4,
                         .decay = 8,
                         .seed = 17});
             return b;
         }},
        {"grillburger.wav",
         [] {  // the grill's sizzle, played looping
             Buffer b(3.0, true);
             addHiss(b, {.length = 3.0,
                         .cutoff = 7500,
                         .lowCut = 2200,
                         .gain = 0.35,
                         .decay = 0,
                         .attack = 0.001,
                         .seed = 18,
                         .crackle = 0.55});
             return b;
         }},
        {"timeralarm.wav",
         [] {  // played looping while a due action waits
             Buffer b(0.5, true);
             for (int i = 0; i < 4; ++i) {
                 addTone(b, {.start = i * 0.125,
                             .length = 0.12,
                             .hz = i % 2 ? 1568.0 : 1319.0,
                             .gain = 0.35,
                             .decay = 12,
                             .wave = Wave::Bell});
             }
             return b;
         }},
        {"trayslide.wav",
         [] {
             Buffer b(0.4, false);
             addHiss(b, {.length = 0.38,
                         .cutoff = 1500,
                         .cutoffEnd = 700,
                         .lowCut = 200,
                         .gain = 0.55,
                         .decay = 5,
                         .attack = 0.04,
                         .seed = 19});
             return b;
         }},

        // Topping station.
        {"grabtopping.wav",
         [] {
             Buffer b(0.2, false);
             addHiss(b, {.length = 0.15,
                         .cutoff = 1800,
                         .cutoffEnd = 600,
                         .lowCut = 150,
                         .gain = 0.6,
                         .decay = 18,
                         .seed = 20});
             addTone(b, {.length = 0.1, .hz = 240, .hzEnd = 180, .gain = 0.25, .decay = 30});
             return b;
         }},
        {"droptopping.wav",
         [] {
             Buffer b(0.2, false);
             addTone(b, {.length = 0.16,
                         .hz = 200,
                         .hzEnd = 120,
                         .gain = 0.5,
                         .decay = 22,
                         .wave = Wave::Triangle});
             addHiss(b, {.length = 0.06, .cutoff = 1500, .gain = 0.3, .decay = 50, .seed = 21});
             return b;
         }},
        {"squeeze_bottle.wav",
         [] {  // played looping while sauce comes out
             Buffer b(0.6, true);
             addHiss(b, {.length = 0.6,
                         .cutoff = 1100,
                         .lowCut = 250,
                         .gain = 0.5,
                         .decay = 0,
                         .attack = 0.001,
                         .seed = 22});
             for (int i = 0; i < 4; ++i) {
                 addTone(b, {.start = i * 0.15,
                             .length = 0.09,
                             .hz = 260.0 + 25.0 * i,
                             .hzEnd = 190,
                             .gain = 0.18,
                             .decay = 25,
                             .wave = Wave::Triangle});
             }
             return b;
         }},
    };
    return table;
}

// Written aside and renamed into place: a game running from this folder maps the old file and
// keeps it whole.
void writeSound(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const auto header = host::mixfile::encodeHeader(
            {.channels = 1, .rate = kRate, .frames = static_cast<std::uint32_t>(samples.size())});
        out.write(reinterpret_cast<const char*>(header.data()),
                  static_cast<std::streamsize>(header.size()));
        std::vector<float> clamped(samples.size());
        std::transform(samples.begin(), samples.end(), clamped.begin(),
                       [](float s) { return std::clamp(s, -1.0f, 1.0f); });
        out.write(reinterpret_cast<const char*>(clamped.data()),
                  static_cast<std::streamsize>(clamped.size() * sizeof(float)));
        if (!out) {
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::filesystem::rename(temp, path);
}

std::string stemOf(std::string_view name) {
    std::string stem(name);
    if (stem.ends_with(".wav")) {
        stem.resize(stem.size() - 4);
    }
    return stem;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundkit OUTPUT_DIR | --list\n";
        return 2;
    }
    const std::string_view arg = argv[1];
    if (arg == "--list") {
        for (const auto& def : soundTable()) {
            std::cout << def.name << '\n';
        }
        return 0;
    }
    try {
        const std::filesystem::path dir(arg);
        std::filesystem::create_directories(dir);
        for (const auto& def : soundTable()) {
            Buffer b = def.make();
            b.normalize(def.name.ends_with("_music") ? 0.7 : 0.8);
            b.fadeEdges(0.003);
            const std::string stem = stemOf(def.name);
            writeSound(dir / (stem + std::string(host::mixfile::kExtension)), b.samples());
            // An earlier kit wrote WAV files; the folder is installed whole, so none may stay.
            std::filesystem::remove(dir / (stem + ".wav"));
        }
    } catch (const std::exception& e) {
        std::cerr << "soundkit: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
