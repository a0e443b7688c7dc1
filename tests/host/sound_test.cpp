/*
 * Checks sound playback from single samples up to the whole sound system, with no audio device. A
 * sound enters a mixer through play, mix writes interleaved left and right floats and moves the
 * channels on, and pump, called afterwards, sends the completion events and lets go of ended
 * channels. The silent backend turns game time into mixed frames, and the sound system joins it
 * with a library that finds sounds by name in folders. Helpers build sounds and file bytes in
 * memory, and a fixture writes them to a temporary folder and captures the debug lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "host/DebugOutput.h"
#include "host/Event.h"
#include "host/MixerSoundFile.h"
#include "host/Sound.h"

namespace fs = std::filesystem;

namespace {

// A stereo sound whose frame i holds (left[i], right[i]).
host::Sound stereo(std::vector<float> left, std::vector<float> right) {
    // Samples are interleaved: ({0.1, 0.2}, {0, 0}) becomes 0.1, 0, 0.2, 0. The left side sets the
    // length, so the right must be at least as long.
    std::vector<float> s;
    for (std::size_t i = 0; i < left.size(); ++i) {
        s.push_back(left[i]);
        s.push_back(right[i]);
    }
    return host::Sound("test", std::move(s));
}

// Each call also advances the playing channels, so successive calls return successive stretches of
// the sound.
std::vector<float> mix(host::Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, 99.0f);  // mix overwrites, never adds to old contents
    mixer.mix(out.data(), frames);
    return out;
}

// Takes the even positions of interleaved stereo, one value per frame.
std::vector<float> lefts(std::span<const float> out) {
    std::vector<float> l;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        l.push_back(out[i]);
    }
    return l;
}

// A span has no equality operator, so the samples are copied into a vector that EXPECT_EQ can
// compare and print.
std::vector<float> all(std::span<const float> samples) {
    return {samples.begin(), samples.end()};
}

// One frame in milliseconds, plus half a frame so the offset is not at a rounding edge.
double framesMs(double frames) {
    // At 44100 Hz, framesMs(1) is 1.5 * 1000 / 44100, about 0.034 ms. Converted back it gives 1.5
    // frames, which lands on frame 1 even with a little rounding error.
    return (frames + 0.5) * 1000.0 / host::kSampleRate;
}

TEST(Mixer, VolumePanAndGlobalVolume) {
    struct Case {
        double volume, pan, global;
        float left, right;
    };
    // Pan only lowers the far side: 0.5 halves the left, 0.5 to 0.25, and leaves the right alone,
    // while -0.25 scales the right by 0.75, 0.25 to 0.1875. Volume and global volume multiply, a
    // negative or NaN volume is silent, and a NaN pan counts as centre.
    const std::vector<Case> cases = {
        {1.0, 0.0, 1.0, 0.5f, 0.25f},
        {0.5, 0.0, 1.0, 0.25f, 0.125f},
        {1.0, 1.0, 1.0, 0.0f, 0.25f},
        {1.0, -1.0, 1.0, 0.5f, 0.0f},
        {1.0, 0.5, 1.0, 0.25f, 0.25f},
        {1.0, -0.25, 1.0, 0.5f, 0.1875f},
        {1.0, 0.0, 0.0, 0.0f, 0.0f},
        {0.5, 0.0, 0.5, 0.125f, 0.0625f},
        {0.0, 0.0, 1.0, 0.0f, 0.0f},
        {-1.0, 0.0, 1.0, 0.0f, 0.0f},
        {1.0, 7.0, 1.0, 0.0f, 0.25f},  // pan beyond the range mixes as fully right
        {std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0, 0.0f, 0.0f},
        {1.0, std::numeric_limits<double>::quiet_NaN(), 1.0, 0.5f, 0.25f},
    };
    const auto sound = stereo({0.5f, 0.5f}, {0.25f, 0.25f});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "volume " << c.volume << " pan " << c.pan << " global " << c.global);
        // A new mixer for each case, or channels from earlier cases would add to the sum.
        host::Mixer mixer;
        mixer.setGlobalVolume(c.global);
        auto ch = mixer.play(sound, 0, 0, c.volume, c.pan);
        // play returns null when it has no channel to give, and the checks below need a sound
        // playing.
        ASSERT_NE(ch, nullptr);
        const auto out = mix(mixer, 1);
        EXPECT_FLOAT_EQ(out[0], c.left);
        EXPECT_FLOAT_EQ(out[1], c.right);
    }
}

TEST(Mixer, ChannelsSumAndTheSumIsClamped) {
    host::Mixer mixer;
    const auto a = stereo({0.25f, 0.75f}, {-0.5f, -0.75f});
    mixer.play(a, 0, 0, 1.0, 0.0);
    mixer.play(a, 0, 0, 1.0, 0.0);
    const auto out = mix(mixer, 3);
    // Twice the first frame is 0.5 and -1.0. Twice the second is 1.5 and -1.5, held to 1 and -1.
    // The third frame lies past the end. These values are exact in binary, so plain equality
    // works.
    EXPECT_EQ(out, (std::vector<float>{0.5f, -1.0f, 1.0f, -1.0f, 0.0f, 0.0f}));
}

// A mono sound's one sample plays on both sides, panned like a stereo one; a NaN sample (only
// a broken file has one) mixes as silence instead of reaching the device.
TEST(Mixer, MonoPlaysOnBothSidesAndNaNIsSilence) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto held = std::make_shared<const std::vector<float>>(std::vector<float>{0.5f, -0.25f, nan});
    // This pointer shares ownership of the vector but points at its first float, so the sound
    // keeps the samples alive without copying them. The 3 and 1 are frames and channels.
    const host::Sound mono("mono", std::shared_ptr<const float>(held, held->data()), 3, 1);
    EXPECT_EQ(mono.channels(), 1);
    EXPECT_EQ(mono.frames(), 3u);
    struct Case {
        double pan;
        std::vector<float> expected;
    };
    // Pan 0.5 halves the left copy of each sample and leaves the right whole. The last pair comes
    // from the NaN sample and must be exactly zero.
    const std::vector<Case> cases = {
        {0.0, {0.5f, 0.5f, -0.25f, -0.25f, 0, 0}},
        {0.5, {0.25f, 0.5f, -0.125f, -0.25f, 0, 0}},
        {-1.0, {0.5f, 0, -0.25f, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pan " << c.pan);
        host::Mixer mixer;
        mixer.play(mono, 0, 0, 1.0, c.pan);
        // NaN is unequal to everything, itself included, so one leaking through would fail this
        // comparison.
        EXPECT_EQ(mix(mixer, 3), c.expected);
    }
}

TEST(Mixer, VolumeAndPanReadBackExactlyAsSet) {
    host::Mixer mixer;
    // 0.1 + 0.2 is not the double nearest to 0.3, so rounding on the way in or out, such as
    // storage as float, would show here.
    auto ch = mixer.play(stereo({0.1f}, {0.1f}), 0, 0, 0.1 + 0.2, -0.3);
    EXPECT_EQ(ch->volume(), 0.1 + 0.2);
    EXPECT_EQ(ch->pan(), -0.3);
    ch->setVolume(0.9999999999999999);
    // Out of range values are limited only when mixing; the getter returns what was set.
    ch->setPan(1.5);
    EXPECT_EQ(ch->volume(), 0.9999999999999999);
    EXPECT_EQ(ch->pan(), 1.5);
    ch->setVolume(std::numeric_limits<double>::quiet_NaN());
    // Equality cannot be used here, since NaN never equals itself.
    EXPECT_TRUE(std::isnan(ch->volume()));
    mixer.setGlobalVolume(0.30000000000000004);
    EXPECT_EQ(mixer.globalVolume(), 0.30000000000000004);
}

TEST(Mixer, LoopsRepeatSeamlesslyFromTheStartOffsetThenComplete) {
    const auto sound = stereo({0.1f, 0.2f, 0.3f}, {0, 0, 0});
    struct Case {
        double startMs;
        int loops;
        std::vector<float> expected;
    };
    // Loop counts of 0, 1 and below all play once. With an offset, each pass starts at the offset
    // and not at the beginning: from frame 1 with two loops the output is 0.2, 0.3, 0.2, 0.3. A
    // negative offset counts as zero.
    const std::vector<Case> cases = {
        {0, 0, {0.1f, 0.2f, 0.3f, 0, 0}},
        {0, 1, {0.1f, 0.2f, 0.3f, 0, 0}},
        {0, -5, {0.1f, 0.2f, 0.3f, 0, 0}},
        {0, 3, {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0, 0}},
        {framesMs(1), 2, {0.2f, 0.3f, 0.2f, 0.3f, 0}},
        {framesMs(2), 3, {0.3f, 0.3f, 0.3f, 0}},
        {-50, 0, {0.1f, 0.2f, 0.3f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startMs << " loops " << c.loops);
        host::Mixer mixer;
        auto ch = mixer.play(sound, c.startMs, c.loops, 1.0, 0.0);
        int completions = 0;
        ch->addEventListener(host::ev::soundComplete, [&](host::Event& e) {
            ++completions;
            EXPECT_EQ(e.target(), ch.get());
        });
        // Mixed in blocks of 2 frames: loops cross block edges.
        std::vector<float> got;
        // Whole blocks are mixed until the expected length is covered, so an odd length yields one
        // frame too many: 5 expected frames take 3 blocks, or 6 frames.
        for (std::size_t done = 0; done < c.expected.size(); done += 2) {
            const auto block = lefts(mix(mixer, 2));
            got.insert(got.end(), block.begin(), block.end());
        }
        // Cuts off the extra frame of an odd length.
        got.resize(c.expected.size());
        EXPECT_EQ(got, c.expected);
        // The trailing zeros in each expected list mean mixing has gone past the last sample, so
        // the channel has ended by now.
        EXPECT_FALSE(ch->playing());
        EXPECT_EQ(completions, 0) << "sent only by pump";
        // pump returns how many completions it sent. The second call below must find none left.
        EXPECT_EQ(mixer.pump(), 1u);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(mixer.pump(), 0u);
        EXPECT_EQ(mixer.activeChannels(), 0u);
    }
}

TEST(Mixer, MaximumLoopCountKeepsPlayingWithoutOverflow) {
    host::Mixer mixer;
    const auto sound = stereo({0.5f, 0.25f}, {0, 0});
    // The largest 32-bit int. Two frames times this many loops does not fit in an int, so the
    // total length must not be computed in one.
    auto ch = mixer.play(sound, 0, 2147483647, 1.0, 0.0);
    // An odd number of frames, so the last one, index 100000, falls on the sound's first sample
    // and the one before it on the second.
    const auto out = lefts(mix(mixer, 100001));
    EXPECT_FLOAT_EQ(out[100000], 0.5f);
    EXPECT_FLOAT_EQ(out[99999], 0.25f);
    EXPECT_TRUE(ch->playing());
    EXPECT_EQ(mixer.pump(), 0u);
    // An offset past the end has nothing to play: it ends at once instead of spinning.
    auto past = mixer.play(sound, 1e300, 2147483647, 1.0, 0.0);
    // Not null although nothing will play: an ended channel still owes its completion, which the
    // pump below sends.
    ASSERT_NE(past, nullptr);
    EXPECT_FALSE(past->playing());
    EXPECT_EQ(mixer.pump(), 1u);
    auto nan = mixer.play(sound, std::numeric_limits<double>::quiet_NaN(), 0, 1.0, 0.0);
    EXPECT_TRUE(nan->playing());  // a NaN offset starts at the beginning
}

TEST(Mixer, StopSilencesAtOnceAndSendsNoCompletion) {
    host::Mixer mixer;
    const auto sound = stereo({0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f});
    auto ch = mixer.play(sound, 0, 0, 1.0, 0.0);
    int completions = 0;
    ch->addEventListener(host::ev::soundComplete, [&](host::Event&) { ++completions; });
    mix(mixer, 2);
    // Position is in milliseconds: two frames at 44100 Hz are about 0.045 ms.
    EXPECT_NEAR(ch->position(), 2 * 1000.0 / host::kSampleRate, 1e-12);
    ch->stop();
    EXPECT_FALSE(ch->playing());
    EXPECT_EQ(mix(mixer, 2), std::vector<float>(4, 0.0f));
    // Stopping ends a channel without queueing a completion, so there is nothing to send.
    EXPECT_EQ(mixer.pump(), 0u);
    EXPECT_EQ(completions, 0);
    ch->stop();  // twice is harmless

    // Stopped after it ended but before the pump: still no completion.
    auto short1 = mixer.play(sound, 0, 0, 1.0, 0.0);
    short1->addEventListener(host::ev::soundComplete, [&](host::Event&) { ++completions; });
    // Five frames of a four-frame sound: it has ended and its completion waits for the pump, and
    // the stop that follows must withdraw it.
    mix(mixer, 5);
    short1->stop();
    EXPECT_EQ(mixer.pump(), 0u);
    EXPECT_EQ(completions, 0);
}

TEST(Mixer, CompletionHandlerMayPlayAndStopSounds) {
    host::Mixer mixer;
    const auto sound = stereo({0.5f}, {0.5f});
    auto first = mixer.play(sound, 0, 0, 1.0, 0.0);
    std::shared_ptr<host::SoundChannel> second;
    // The handler runs inside pump and calls back into the mixer, so pump must cope with channels
    // being added and stopped while it delivers events.
    first->addEventListener(host::ev::soundComplete, [&](host::Event&) {
        second = mixer.play(sound, 0, 0, 0.5, 0.0);
        first->stop();
    });
    mix(mixer, 1);
    // Only the finished sound counts; the one started by the handler has not been mixed yet.
    EXPECT_EQ(mixer.pump(), 1u);
    ASSERT_NE(second, nullptr);
    // The new sound plays at half volume, 0.5 * 0.5, so this value cannot come from the first one.
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.25f);
}

TEST(Mixer, ChannelsRunOutAndComeBack) {
    host::Mixer mixer;
    const auto sound = stereo({0.1f}, {0.1f});
    std::vector<std::shared_ptr<host::SoundChannel>> held;
    for (std::size_t i = 0; i < host::Mixer::kMaxChannels; ++i) {
        // With the largest loop count, none of these channels can end and free its place during
        // the test.
        held.push_back(mixer.play(sound, 0, 2147483647, 0.01, 0.0));
        ASSERT_NE(held.back(), nullptr);
    }
    // With no channel free, play returns null and does not cut off a playing sound.
    EXPECT_EQ(mixer.play(sound, 0, 0, 1.0, 0.0), nullptr);
    held.front()->stop();
    // The stopped channel's place is free at once, with no mix or pump in between.
    EXPECT_NE(mixer.play(sound, 0, 0, 1.0, 0.0), nullptr);
}

TEST(Mixer, ChannelDroppedByTheGameKeepsPlaying) {
    host::Mixer mixer;
    {
        const auto sound = stereo({0.5f, 0.5f}, {0.5f, 0.5f});
        // The returned handle is dropped here, so the mixer must hold the channel, and the channel
        // its samples, for the next mix to have anything to read.
        mixer.play(sound, 0, 0, 1.0, 0.0);
    }  // both the Sound and the channel handle are gone
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.5f);
}

TEST(Mixer, StoppedChannelIsReleasedByThePumpNotByTheMix) {
    // The mix runs on the audio thread; a channel's last reference must not die there.
    host::Mixer mixer;
    const auto sound = stereo({0.5f, 0.5f}, {0.5f, 0.5f});
    auto ch = mixer.play(sound, 0, 0, 1.0, 0.0);
    // A weak pointer observes the channel without keeping it alive.
    const std::weak_ptr<host::SoundChannel> watch = ch;
    ch->stop();
    // The mixer is now the only owner, so whichever call drops its reference destroys the channel.
    ch.reset();
    mix(mixer, 1);
    EXPECT_FALSE(watch.expired());
    mixer.pump();
    EXPECT_TRUE(watch.expired());
}

TEST(SilentBackend, PullsTheMixerInStepWithGameTime) {
    host::Mixer mixer;
    host::SilentBackend backend(mixer);
    backend.setRecording(true);
    std::vector<float> left(3000, 0.5f);
    mixer.play(stereo(left, left), 0, 0, 1.0, 0.0);
    backend.advance(1000.0 / 30);
    // A thirtieth of a second is 44100 / 30 = 1470 frames, each two floats.
    EXPECT_EQ(backend.recorded().size(), 1470u * 2);
    EXPECT_FLOAT_EQ(backend.recorded().back(), 0.5f);
    // Empties the recording only. The channel stays at frame 1470 and the next advance carries on
    // from there.
    backend.clearRecorded();
    for (int i = 0; i < 24; ++i) {
        backend.advance(1000.0 / 24);  // 1837.5 frames each: the halves carry over
    }
    // 24 * 1837.5 is exactly 44100. Dropping the half frame each time would give 24 * 1837 =
    // 44088.
    EXPECT_EQ(backend.recorded().size(), 44100u * 2);
    // 1530 of the 3000 frames were left after the first advance, so frame 1529 is the last one
    // heard and frame 1530 is silent.
    EXPECT_FLOAT_EQ(backend.recorded()[(3000 - 1470 - 1) * 2], 0.5f);
    EXPECT_FLOAT_EQ(backend.recorded()[(3000 - 1470) * 2], 0.0f);
    // Negative and infinite times mix nothing. Taken literally, the second would never finish.
    backend.advance(-5);
    backend.advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(backend.recorded().size(), 44100u * 2);
}

// Unheard time (no recording) sums nothing but must move every channel exactly as a mix:
// the same positions through loops from a start offset, the same ends and completions.
TEST(SilentBackend, UnheardTimeMovesChannelsAsAMixDoes) {
    // Every frame of the ramp has its own value, unlike the constant blip.
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) / 1000.0f;
    }
    const auto looped = stereo(ramp, ramp);
    const auto blip = stereo(std::vector<float>(3000, 0.25f), std::vector<float>(3000, 0.25f));
    struct Side {
        // Declared before the backend, which is built with a reference to it: members are
        // initialized in this order.
        host::Mixer mixer;
        host::SilentBackend backend{mixer};
        std::vector<std::shared_ptr<host::SoundChannel>> channels;
        int completions = 0;
    };
    Side heard;
    Side unheard;
    heard.backend.setRecording(true);
    for (Side* side : {&heard, &unheard}) {
        // From 5 ms in, about 780 of the 1000 frames remain. Seven passes make about 5460 frames,
        // which end in the fourth advance of 1470, and the 3000-frame blip ends in the third.
        side->channels = {side->mixer.play(looped, 5.0, 7, 1.0, 0.0),
                          side->mixer.play(blip, 0, 0, 0.5, 0.3)};
        for (const auto& c : side->channels) {
            c->addEventListener(host::ev::soundComplete,
                                [side](host::Event&) { ++side->completions; });
        }
    }
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        for (Side* side : {&heard, &unheard}) {
            // One step is just 0.01 ms, or 0.441 of a frame, so advances shorter than a frame are
            // covered too.
            side->backend.advance(frame == 5 ? 0.01 : 1000.0 / 30);
            side->mixer.pump();
        }
        for (std::size_t i = 0; i < heard.channels.size(); ++i) {
            EXPECT_EQ(unheard.channels[i]->playing(), heard.channels[i]->playing());
            // Exact equality on purpose: both ways must count the same whole frames, not merely
            // come close.
            EXPECT_EQ(unheard.channels[i]->position(), heard.channels[i]->position());
        }
        EXPECT_EQ(unheard.completions, heard.completions);
        EXPECT_EQ(unheard.mixer.activeChannels(), heard.mixer.activeChannels());
    }
    EXPECT_EQ(heard.completions, 2) << "both sounds ended within the frames";
    EXPECT_TRUE(unheard.backend.recorded().empty());
}

// --- WAV files -----------------------------------------------------------------------------

std::vector<std::uint8_t> wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::int16_t>& samples,
                              bool extraChunk = false) {
    std::vector<std::uint8_t> b;
    // Writes the low n bytes of v, lowest first, as WAV files require: 44100 is 0xAC44, so
    // put(44100, 4) gives 44 AC 00 00.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
        }
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(t[i]));
        }
    };
    // Samples always take two bytes here, whatever bits says. A file that claims 8 bits differs
    // only in its header, which is enough for the refusal test.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    put(0, 4);  // filled below
    tag("WAVE");
    if (extraChunk) {
        tag("LIST");
        // The size field says 3 although 4 bytes follow, because a chunk's padding is not counted.
        // A reader that forgets the pad byte looks for the next chunk one byte early.
        put(3, 4);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
    }
    tag("fmt ");
    put(16, 4);
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    put(rate * channels * bits / 8, 4);
    put(static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(bits, 2);
    tag("data");
    put(dataBytes, 4);
    for (auto s : samples) {
        put(static_cast<std::uint16_t>(s), 2);
    }
    // The RIFF size leaves out the first 8 bytes, the tag and the size field itself, and is known
    // only once everything else is written.
    const auto riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) {
        b[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((riff >> (8 * i)) & 0xFF);
    }
    return b;
}

TEST(Wav, DecodesMonoStereoAndHalfRate) {
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 becomes -1. Mono is doubled to
    // both sides, and the extra chunk before the format must be skipped.
    auto mono = host::decodeWav("m", wav(1, 1, 44100, 16, {16384, -32768}, true));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(all(mono->samples()), (std::vector<float>{0.5f, 0.5f, -1.0f, -1.0f}));

    auto st = host::decodeWav("s", wav(1, 2, 44100, 16, {16384, -16384}));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(all(st->samples()), (std::vector<float>{0.5f, -0.5f}));

    auto half = host::decodeWav("h", wav(1, 1, 22050, 16, {0, 16384}));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->frames(), 4u);
    // Each 22050 Hz sample becomes two frames, the second halfway to the next sample: 0, 0.25,
    // 0.5. The last has no successor and is repeated.
    EXPECT_EQ(lefts(half->samples()), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.5f}));
    EXPECT_NEAR(half->lengthMs(), 4 * 1000.0 / 44100, 1e-12);
}

// A file a reader must refuse, and a word its reason must hold.
struct BrokenFile {
    const char* label;
    std::vector<std::uint8_t> bytes;
    const char* mentions;
};

TEST(Wav, MalformedFilesAreRefusedWithAReason) {
    auto good = wav(1, 1, 44100, 16, {1, 2, 3, 4});
    auto truncated = good;
    // The header still promises 8 bytes of data, but only 5 remain.
    truncated.resize(truncated.size() - 3);
    auto noData = wav(1, 1, 44100, 16, {});
    // With no samples the file is 44 bytes long; cutting 8 leaves it ending right after the format
    // chunk.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    auto hugeChunk = good;
    // The data size sits at offset 40: 12 bytes of RIFF header, 24 of format chunk and 4 of tag.
    // Set to the 32-bit maximum, it would wrap if added to an offset in 32 bits, so the bounds
    // check must not do that.
    hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF;
    const std::vector<BrokenFile> cases = {
        {"empty", {}, "RIFF"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "RIFF"},
        {"truncated data", truncated, "past the end"},
        {"data size 4 GB", hugeChunk, "past the end"},
        {"no data chunk", noData, "no data"},
        {"8-bit", wav(1, 1, 44100, 8, {1}), "16-bit"},
        {"float", wav(3, 1, 44100, 16, {1}), "PCM"},
        {"48 kHz", wav(1, 1, 48000, 16, {1}), "48000"},
        {"six channels", wav(1, 6, 44100, 16, {1, 2, 3, 4, 5, 6}), "channels"},
        {"zero channels", wav(1, 0, 44100, 16, {}), "channels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string why;
        EXPECT_EQ(host::decodeWav("x", c.bytes, &why), nullptr);
        EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
    }
}

class SoundLibraryTest : public ::testing::Test {
  protected:
    // Two folders give the tests a search order to check, and clearing the root first removes
    // files left by an interrupted run under the same process id.
    void SetUp() override {
        root = fs::temp_directory_path() / ("taqueria-sounds-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        fs::create_directories(root / "generated");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
        // Binary mode keeps the bytes exactly as given, with no newline translation.
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    fs::path root;
    std::vector<std::string> lines;
    // Must come after lines, which has to be constructed before it is handed over for capturing.
    host::DebugOutput debug = host::DebugOutput::capturing(lines);
};

TEST_F(SoundLibraryTest, FindsByNameAcrossFoldersAndSkipsMissingSilently) {
    write(root / "assets" / "title_music.wav", wav(1, 1, 44100, 16, {100}));
    // Two frames here against one in assets, so the frame count tells which file was loaded.
    write(root / "generated" / "title_music.wav", wav(1, 1, 44100, 16, {200, 300}));
    write(root / "generated" / "buttonclick.wav", wav(1, 2, 22050, 16, {1, 2}));
    write(root / "generated" / "broken.wav", {'R', 'I', 'F', 'F'});
    host::SoundSystem sound({root / "assets", root / "generated"}, debug);

    auto music = sound.find("title_music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->frames(), 1u) << "the first folder wins";
    EXPECT_EQ(sound.find("title_music"), music) << "loaded once";
    auto click = sound.find("buttonclick.wav");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "buttonclick.wav");
    EXPECT_EQ(sound.find("buttonclick.wav.wav"), nullptr);
    EXPECT_EQ(sound.find("nosuchsound"), nullptr);
    // That file does exist when the name is joined to the assets folder, so a name leading out of
    // the folder has to be refused, not just looked up.
    EXPECT_EQ(sound.find("../generated/title_music"), nullptr);
    EXPECT_EQ(sound.find(""), nullptr);
    // Looking for a sound that is not there is normal and reports nothing; only a file that exists
    // but cannot be read does.
    EXPECT_TRUE(lines.empty());

    EXPECT_EQ(sound.find("broken"), nullptr);
    // The failure is remembered, so asking again gives null without a second report.
    EXPECT_EQ(sound.find("broken"), nullptr);
    ASSERT_EQ(lines.size(), 1u) << "reported once";
    EXPECT_NE(lines[0].find("broken.wav"), std::string::npos) << lines[0];
}

// A file in the mixer's own form: its header, then the floats.
std::vector<std::uint8_t> mixerFile(std::uint16_t channels, std::uint32_t rate,
                                    const std::vector<float>& samples, std::uint32_t frames) {
    // Channels, rate and frames go into the header as given, unchecked against the samples, so a
    // test can write one that contradicts its data.
    const auto header =
        host::mixfile::encodeHeader({.channels = channels, .rate = rate, .frames = frames});
    const std::size_t sampleBytes = samples.size() * sizeof(float);
    std::vector<std::uint8_t> b(header.size() + sampleBytes);
    std::memcpy(b.data(), header.data(), header.size());
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (sampleBytes != 0) {
        std::memcpy(b.data() + header.size(), samples.data(), sampleBytes);
    }
    return b;
}

// The consistent form: the frame count follows from the samples, so channels must not be zero
// here.
std::vector<std::uint8_t> mixerFile(std::uint16_t channels, const std::vector<float>& samples) {
    return mixerFile(channels, host::kSampleRate, samples,
                     static_cast<std::uint32_t>(samples.size() / channels));
}

TEST_F(SoundLibraryTest, MixerFilesAreMappedAndWinOverAWavBesideThem) {
    // The samples differ from those in the WAV of the same name, so the contents show which form
    // was read.
    write(root / "generated" / "buttonclick.f32", mixerFile(1, {0.25f, -0.5f, 1.0f}));
    write(root / "generated" / "buttonclick.wav", wav(1, 1, 44100, 16, {100}));
    write(root / "generated" / "title_music.f32", mixerFile(2, {0.5f, -0.5f}));
    // Two frames against one in generated. Folder order decides first, and the mixer form wins
    // only within a folder.
    write(root / "assets" / "title_music.wav", wav(1, 2, 44100, 16, {16384, 0, 0, 16384}));
    write(root / "generated" / "silence.f32", mixerFile(1, {}));
    // Declared outside the block so that it outlives the sound system.
    std::shared_ptr<host::SoundChannel> playing;
    {
        host::SoundSystem sound({root / "assets", root / "generated"}, debug);
        auto click = sound.find("buttonclick.wav");
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(click->name(), "buttonclick.wav");
        EXPECT_EQ(click->channels(), 1);
        EXPECT_EQ(all(click->samples()), (std::vector<float>{0.25f, -0.5f, 1.0f}));
        auto music = sound.find("title_music");
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->frames(), 2u) << "the first folder wins, whatever the form";
        EXPECT_EQ(music->channels(), 2);
        auto silence = sound.find("silence");
        ASSERT_NE(silence, nullptr);
        // A file with a header and no samples is a valid, empty sound, not a broken one.
        EXPECT_EQ(silence->frames(), 0u);
        playing = sound.mixer().play(*click, 0, 0, 1.0, 0.0);
    }
    // The sound system is gone; the mapping lives as long as the channel that reads it.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_TRUE(playing->playing());
}

TEST_F(SoundLibraryTest, BrokenMixerFilesAreRefusedWithAReason) {
    auto good = mixerFile(1, {0.1f, 0.2f});
    auto truncated = good;
    truncated.pop_back();
    auto badMagic = good;
    badMagic[0] = 'W';
    // Most cases break one thing only. The three-channel file, for one, has exactly the bytes its
    // header promises, so the channel count must be what is refused.
    const std::vector<BrokenFile> cases = {
        {"empty", {}, "too short"},
        {"not a sound", badMagic, "not a mixer sound"},
        {"truncated", truncated, "size does not match"},
        {"more frames than bytes", mixerFile(1, 44100, {0.1f}, 1000000), "size does not match"},
        {"three channels", mixerFile(3, 44100, {0.1f, 0.2f, 0.3f}, 1), "3 channels"},
        {"no channels", mixerFile(0, 44100, {}, 0), "0 channels"},
        {"22050 Hz", mixerFile(1, 22050, {0.1f}, 1), "22050 Hz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        write(root / "generated" / "broken.f32", c.bytes);
        lines.clear();
        // A new library for each case, because one that has already failed on a name does not
        // report it again.
        host::SoundLibrary library({root / "generated"}, debug);
        EXPECT_EQ(library.find("broken.wav"), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("broken.f32"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
    }
}

TEST_F(SoundLibraryTest, SystemDeliversCompletionAsGameTimePasses) {
    host::SoundSystem sound({root}, debug);
    // 2000 stereo frames: longer than one advance of 1470 frames and shorter than two.
    sound.library().add(std::make_shared<host::Sound>("blip", std::vector<float>(2000 * 2, 0.1f)));
    auto blip = sound.find("blip");
    ASSERT_NE(blip, nullptr);
    auto ch = sound.play(*blip);
    int completions = 0;
    ch->addEventListener(host::ev::soundComplete, [&](host::Event&) { ++completions; });
    sound.advance(1000.0 / 30);  // 1470 frames
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(ch->playing());
    sound.advance(1000.0 / 30);
    // No pump is called here: advance both mixes and delivers the completions that fall due.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ch->playing());

    sound.setGlobalVolume(0);  // mute
    sound.silentBackend().setRecording(true);
    sound.play(*blip, 0, 0, 1.0, 0.0);
    // 10 ms is 441 frames, well within the sound, so the zeros come from the muting and not from
    // its end.
    sound.advance(10);
    for (float s : sound.silentBackend().recorded()) {
        ASSERT_EQ(s, 0.0f);
    }
    EXPECT_EQ(sound.globalVolume(), 0.0);
}

// The record of started sounds that scripts check: each name once since the last look, so a
// run of millions of frames that never looks keeps a list no longer than the library.
TEST_F(SoundLibraryTest, RecordedStartsKeepEachNameOnce) {
    host::SoundSystem sound({root}, debug);
    sound.library().add(std::make_shared<host::Sound>("blip", std::vector<float>(4, 0.1f)));
    sound.library().add(std::make_shared<host::Sound>("cash", std::vector<float>(4, 0.1f)));
    sound.setRecordStarts(true);
    for (int i = 0; i < 1000; ++i) {
        // Blip starts in every round and cash in every other one, so 2000 starts must shrink to
        // two names.
        sound.play(*sound.find("blip"));
        sound.play(*sound.find(i % 2 == 0 ? "cash" : "blip"));
        // The sounds are two frames long, so each advance ends them and frees their channels.
        // Without it the mixer would run out long before round 1000.
        sound.advance(1000.0 / 30);
    }
    EXPECT_EQ(sound.takeStarted(), (std::vector<std::string>{"blip", "cash"}));
    // Taking the list empties it, and a name already reported is recorded again at its next start,
    // as the last check shows.
    EXPECT_TRUE(sound.takeStarted().empty());
    sound.play(*sound.find("cash"));
    EXPECT_EQ(sound.takeStarted(), (std::vector<std::string>{"cash"}));
}

TEST(SoundKit, EveryGeneratedSoundLoads) {
    const fs::path folder = fs::path(TAQUERIA_GENERATED_DIR) / "sounds";
    // The sounds are made by a separate step, so a tree without them skips this test and does not
    // fail it.
    if (!fs::is_directory(folder)) {
        GTEST_SKIP() << "sound kit not generated in " << folder;
    }
    std::vector<std::string> lines;
    auto debug = host::DebugOutput::capturing(lines);
    host::SoundLibrary library({folder}, debug);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == host::mixfile::kExtension) {
            // The library looks up names, not paths, so the file's stem is passed without folder
            // or extension.
            EXPECT_NE(library.find(entry.path().stem().string()), nullptr) << entry.path();
            ++count;
        }
    }
    // A folder with no matching file would otherwise pass the loop without loading anything.
    EXPECT_GT(count, 0);
    EXPECT_NE(library.find("title_music"), nullptr);
    EXPECT_NE(library.find("buttonclick.wav"), nullptr);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
