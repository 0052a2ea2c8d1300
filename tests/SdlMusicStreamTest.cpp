/*
 * Checks that music synthesised block by block is sample for sample the same as the track rendered
 * in one go. Each test takes Synth::renderMusic as the reference, pulls samples from a MusicStream
 * in chosen block sizes and compares exact 16-bit values. Between them they cover block
 * boundaries, looping and the silence after a track played once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/sdl/MusicStream.h"
#include "platform/sdl/SoundBank.h"
#include "platform/sdl/Synth.h"

using leap::sdl::MusicDefinition;
using leap::sdl::MusicStream;
using leap::sdl::MusicVoice;
using leap::sdl::SoundBank;
using leap::sdl::Synth;
using leap::sdl::Wave;

namespace {

constexpr int kRate = 22050;

// Pulls `count` samples from the stream in blocks of the given sizes, cycled, as the audio
// device asks for them.
std::vector<std::int16_t> pull(MusicStream& stream, std::size_t count,
                               const std::vector<std::size_t>& blocks) {
    // The last block is cut to what is left, so exactly `count` samples are taken. `blocks` must
    // not be empty or hold just zeros: the first would divide by zero, the second would never
    // finish.
    std::vector<std::int16_t> out(count);
    std::size_t done = 0;
    for (std::size_t b = 0; done < count; ++b) {
        std::size_t n = std::min(blocks[b % blocks.size()], count - done);
        stream.render(out.data() + done, n);
        done += n;
    }
    return out;
}

// Odd tempo so step edges round both ways; overlapping voices, holds, drums cut short,
// slides, noise and a short voice that repeats.
std::shared_ptr<const MusicDefinition> awkwardTrack() {
    // A step lasts 60 / 137 / 3 s, about 3218.98 samples at 22050 Hz, so no step edge falls on a
    // whole sample and the stream must round as the full render does.
    auto m = std::make_shared<MusicDefinition>();
    m->tempo = 137.0;
    m->stepsPerBeat = 3;
    m->gain = 1.6;  // loud enough to hit the limiter
    MusicVoice lead;
    lead.instrument.wave = Wave::Square;
    lead.instrument.volume = 0.6;
    lead.instrument.vibratoDepth = 0.3;
    lead.instrument.vibratoRate = 5.0;
    lead.steps = {72, MusicVoice::kHold, 74, 76, MusicVoice::kRest, 79, MusicVoice::kHold, MusicVoice::kHold};
    MusicVoice kick;
    kick.instrument.wave = Wave::Sine;
    kick.instrument.volume = 0.8;
    // Shorter than a step of about 0.146 s, so the note ends before its step does.
    kick.noteLength = 0.05;
    kick.slide = -24.0;
    kick.steps = {48, MusicVoice::kRest};
    MusicVoice hat;
    hat.instrument.wave = Wave::Noise;
    hat.instrument.volume = 0.3;
    // Four steps against the lead's eight: this pattern runs twice, and the kick's two steps four
    // times, in one pass of the track.
    hat.steps = {MusicVoice::kRest, 120, MusicVoice::kHold, MusicVoice::kRest};
    m->voices = {lead, kick, hat};
    return m;
}

}  // namespace

TEST(SdlMusicStream, GivesTheFullRenderInAnyBlocks) {
    SoundBank bank;
    ASSERT_TRUE(bank.load(std::filesystem::path(LEAP_ASSET_DIR) / "audio").empty());
    std::vector<std::pair<std::string, std::shared_ptr<const MusicDefinition>>> tracks{
        {"awkward", awkwardTrack()}};
    for (const auto& name : bank.names())
        if (bank.isMusic(name)) tracks.emplace_back(name, bank.music(name));
    // The awkward track plus six from the asset folder. The fixed count shows that the shipped
    // music was really found, and has to change when a track is added or removed.
    ASSERT_EQ(tracks.size(), 7u);
    const std::vector<std::vector<std::size_t>> blockings{{1024}, {1, 7, 333, 4099}};
    for (const auto& [name, music] : tracks) {
        auto full = Synth::renderMusic(*music, kRate);
        for (const auto& blocks : blockings) {
            // A fresh stream for each blocking, since rendering moves the position on.
            MusicStream stream(music, kRate, true);
            ASSERT_EQ(stream.length(), full.size()) << name;
            EXPECT_EQ(pull(stream, full.size(), blocks), full) << name << " in blocks of " << blocks.back();
        }
    }
}

TEST(SdlMusicStream, LoopsStartAgainFromTheTop) {
    auto music = awkwardTrack();
    auto full = Synth::renderMusic(*music, kRate);
    MusicStream stream(music, kRate, true);
    // Two and a half passes, with the loop point inside a block.
    auto played = pull(stream, full.size() * 5 / 2, {1000});
    for (std::size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], full[i % full.size()]) << "sample " << i << " of pass " << i / full.size();
    // The position counts within the current pass: after two and a half passes it is back at about
    // half the length.
    EXPECT_EQ(stream.position(), played.size() - 2 * full.size());
    EXPECT_FALSE(stream.finished());
}

TEST(SdlMusicStream, PlayedOnceEndsInSilence) {
    auto music = awkwardTrack();
    auto full = Synth::renderMusic(*music, kRate);
    MusicStream stream(music, kRate, false);
    // The track's end falls inside a block for most lengths, so one block may have to hold both
    // the last notes and the first silence.
    auto played = pull(stream, full.size() + 5000, {777});
    EXPECT_TRUE(stream.finished());
    EXPECT_TRUE(std::equal(full.begin(), full.end(), played.begin()));
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(full.size()), played.end(),
                            [](std::int16_t s) { return s == 0; }));
}
