/*
 * Checks sound from definition to samples: SoundBank turns JSON into effect and music definitions
 * and Synth renders those into 16-bit samples. The synth tests build definitions by hand and
 * measure the result by its peak over chosen ranges. The bank tests feed in bad text and files,
 * and expect one short message for each fault while the good definitions beside it stay usable.
 * The last test joins both halves by rendering the shipped sounds through the bank. Times are in
 * seconds and become sample positions by multiplying with kRate.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdl/SoundBank.h"
#include "platform/sdl/Synth.h"

using leap::sdl::EffectDefinition;
using leap::sdl::MusicDefinition;
using leap::sdl::MusicVoice;
using leap::sdl::SoundBank;
using leap::sdl::Synth;
using leap::sdl::Tone;
using leap::sdl::Wave;

namespace {

constexpr int kRate = 22050;

// Largest distance from zero in [from, to), with `to` cut to the clip's length. An empty range
// gives 0, the same as silence, so tests that expect silence check the clip's size first.
int peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

// Start and length are in seconds; fields not set here keep the defaults of Tone.
Tone tone(Wave wave, double at, double length, double volume = 0.5) {
    Tone t;
    t.wave = wave;
    t.at = at;
    t.length = length;
    t.volume = volume;
    return t;
}

}  // namespace

TEST(SdlSynth, SameDefinitionGivesSameSamples) {
    EffectDefinition e;
    // Noise is included because it has to come out the same on each render; the second tone adds
    // chords, a pitch slide and vibrato.
    e.tones = {tone(Wave::Noise, 0.0, 0.2), tone(Wave::Square, 0.05, 0.2)};
    e.tones[1].arp = {0, 4, 7};
    e.tones[1].to = 880.0;
    e.tones[1].vibratoDepth = 0.5;
    e.tones[1].vibratoRate = 6.0;
    auto a = Synth::renderEffect(e, kRate);
    auto b = Synth::renderEffect(e, kRate);
    EXPECT_EQ(a, b);
    // Two silent clips would be equal too, so the sound has to be there.
    EXPECT_GT(peak(a), 1000);
}

TEST(SdlSynth, EnvelopesEndInSilence) {
    EffectDefinition e;
    e.tones = {tone(Wave::Square, 0.0, 0.1, 1.0), tone(Wave::Saw, 0.3, 0.1, 1.0)};
    e.tones[0].decay = 0.0;  // even asked for none, the end is faded, not cut
    auto s = Synth::renderEffect(e, kRate);
    // The clip ends with its last tone, 0.3 + 0.1 s, which is 8820 samples.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(0.4 * kRate));
    EXPECT_LT(std::abs(s.back()), 330);  // the last sample is near silence
    // Faded over its last milliseconds rather than cut off at full level.
    const std::size_t end = static_cast<std::size_t>(0.1 * kRate);
    // The tone's last sample is just before 2205; the range covers the 20 samples before that, a
    // little under a millisecond.
    EXPECT_LT(peak(s, end - kRate / 1000 + 2, end), 0.6 * 32767);
    // Between the tones, samples 2206 to 6614, the clip must be exactly zero, so nothing of the
    // first tone may ring on.
    EXPECT_EQ(peak(s, static_cast<std::size_t>(0.1 * kRate) + 1, static_cast<std::size_t>(0.3 * kRate)), 0);
}

TEST(SdlSynth, LoudVoicesAreLimitedNotWrapped) {
    EffectDefinition e;
    for (int i = 0; i < 6; ++i) {
        Tone t = tone(Wave::Square, 0.0, 0.2, 1.0);
        // Six times 32767 is 196602, which cut to 16 bits would be -6. At 100 Hz half a period is
        // about 110 samples, the stretch checked below.
        t.freq = 100.0;  // all in phase: six times full scale
        t.attack = 0.0;
        e.tones.push_back(t);
    }
    auto s = Synth::renderEffect(e, kRate);
    // The first half period is the positive half of every square: it must stay at the top,
    // where a wrapping sum would turn it negative.
    for (std::size_t i = 1; i < static_cast<std::size_t>(kRate / 200); ++i) EXPECT_EQ(s[i], 32767) << i;
    // The limit is the same on both sides: -32767, not the -32768 a 16-bit sample could hold.
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -32767);
}

TEST(SdlSynth, MusicHoldsRestsAndRepeatsShorterVoices) {
    MusicDefinition m;
    m.tempo = 120.0;
    m.stepsPerBeat = 2;  // a step is 0.25 s
    MusicVoice lead;
    // The instrument has no start or length of its own; both come from the steps. A hold makes the
    // note before it longer instead of striking it again.
    lead.instrument = tone(Wave::Square, 0, 0, 0.5);
    lead.steps = {69, MusicVoice::kHold, MusicVoice::kRest, MusicVoice::kRest};
    MusicVoice tick;
    tick.instrument = tone(Wave::Triangle, 0, 0, 0.5);
    tick.steps = {MusicVoice::kRest, 81};  // two steps, played twice
    m.voices = {lead, tick};
    auto s = Synth::renderMusic(m, kRate);
    // 22050 / 4 is 5512.5 and is cut to 5512, so positions worked out from it can be a sample or
    // two early. The ten samples skipped below keep the end of a note out of the rest.
    const std::size_t step = kRate / 4;
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kRate));  // a loop is exactly its length
    EXPECT_GT(peak(s, 0, step), 10000);                    // note
    EXPECT_GT(peak(s, step + 10, 2 * step - 600), 10000);  // held into the second step
    EXPECT_EQ(peak(s, 2 * step + 10, 2 * step + 100), 0);  // rest
    // The lead rests in the fourth step, so any sound here can only come from the second round of
    // the short voice.
    EXPECT_GT(peak(s, 3 * step, 4 * step), 5000);          // the short voice came round again
}

namespace {

// The separator goes between pieces and not after the last: 100000 times "C4" with spaces is
// 299999 characters, the number one message below must name.
std::string repeat(const std::string& piece, std::size_t n, const std::string& separator = "") {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? separator : "") + piece;
    return out;
}

}  // namespace

// Each bad file is reported once, naming the file, the definition and the field; in an effects
// file the good effects beside a bad one are kept.
TEST(SdlSoundBank, BadDefinitionsNameTheFileAndField) {
    // For an effect, `text` is set beside a valid definition called "good", which must survive.
    // `says` need only be part of the message.
    struct Case {
        std::string what;
        std::string text;  // effects: the definition of "e"; music: the whole file
        bool music;
        std::string says;
    };
    // Ten seconds is the longest a tone may be, so this one is valid by itself; it is used further
    // down to fill the total time allowed.
    const std::string longTone = R"({"tones":[{"length":10}]})";
    // Many cases go just one over a limit. The big arp numbers would look valid if narrowed:
    // 4294967296 becomes 0 in 32 bits and 18446744073709551615 becomes -1. In the case of bars of
    // ten steps, 409 bars make 4090 and the next, index 409, passes 4096. For the long track a
    // step at tempo 20 lasts 3 s, so 201 steps make 603 s.
    const Case cases[] = {
        {"unknown wave", R"({"tones":[{"wave":"sqare"}]})", false, "fx.json: e.tones[0].wave"},
        {"bad note", R"({"tones":[{"freq":"H4"}]})", false, "fx.json: e.tones[0].freq: bad note 'H4'"},
        {"volume out of range", R"({"tones":[{"volume":3}]})", false, "e.tones[0].volume: out of range"},
        {"unknown field", R"({"tones":[{"pitch":3}]})", false, "e.tones[0].pitch: unknown field"},
        {"no tones", R"({"gain":1})", false, "e.tones: want a list of tones"},
        {"arp beyond 32 bits", R"({"tones":[{"arp":[0,4294967296]}]})", false,
         "e.tones[0].arp: want whole semitones between -48 and 48"},
        {"arp beyond 64 bits", R"({"tones":[{"arp":[18446744073709551615]}]})", false,
         "e.tones[0].arp: want"},
        {"long arp", R"({"tones":[{"arp":[)" + repeat("0", 65, ",") + "]}]}", false,
         "e.tones[0].arp: 65 entries, more than 64"},
        {"many tones", R"({"tones":[)" + repeat("{}", 33, ",") + "]}", false,
         "e.tones: 33 entries, more than 32"},
        {"long tone", R"({"tones":[{"length":30}]})", false, "e.tones[0].length: out of range 0.001 to 10"},
        {"late tone", R"({"tones":[{"at":9,"length":2}]})", false,
         "e.tones[0].length: ends at 11 s, after the 10 s an effect may last"},
        {"long quoted note", R"({"tones":[{"freq":")" + std::string(100000, 'H') + R"("}]})", false,
         "bad note '" + std::string(40, 'H') + "...'"},
        {"bad step", R"({"voices":[{"pattern":["C4 - X9"]}]})", true,
         "song.json: e.voices[0].pattern[0]: bad step 'X9'"},
        {"voices do not line up", R"({"voices":[{"pattern":["C4 - - -"]},{"pattern":["C4 . ."]}]})", true,
         "e.voices[1].pattern: 3 steps do not divide the track's 4"},
        {"transposed too high", R"({"voices":[{"transpose":2,"pattern":["C4 B9"]}]})", true,
         "e.voices[0].pattern[0]: step 'B9' transposed is out of the range of notes"},
        {"tempo out of range", R"({"tempo":0,"voices":[{"pattern":["C4"]}]})", true, "e.tempo: out of range"},
        {"100,000 steps", R"({"voices":[{"pattern":[")" + repeat("C4", 100000, " ") + R"("]}]})", true,
         "e.voices[0].pattern[0]: 299999 characters, more than 4096"},
        {"10,000 steps in bars",
         R"({"voices":[{"pattern":[)" + repeat(R"("C4 - - - - - - - - -")", 1000, ",") + "]}]}", true,
         "e.voices[0].pattern[409]: more than the 4096 steps a voice may have"},
        {"many bars", R"({"voices":[{"pattern":[)" + repeat(R"("")", 1025, ",") + "]}]}", true,
         "e.voices[0].pattern: 1025 entries, more than 1024"},
        {"many voices", R"({"voices":[)" + repeat(R"({"pattern":["C4"]})", 17, ",") + "]}", true,
         "e.voices: 17 entries, more than 16"},
        {"long track",
         R"({"tempo":20,"stepsPerBeat":1,"voices":[{"pattern":[")" + repeat("C4", 201, " ") + R"("]}]})",
         true, "e.voices: the track lasts 603 s, more than 600"},
        {"not JSON", "{\"voices\":", true, "song.json: [json.exception.parse_error"},
        {"not an object", "[1]", true, "song.json: e: want an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        if (c.music) {
            std::string error;
            EXPECT_FALSE(SoundBank::parseMusicFile(c.text, "song.json", "e", error)) << c.what;
            // Put into the same list the effects use, so one set of checks serves both kinds.
            errors.push_back(error);
        } else {
            auto effects =
                SoundBank::parseEffects(R"({"good":{"tones":[{}]},"e":)" + c.text + "}", "fx.json", errors);
            EXPECT_FALSE(effects.contains("e")) << c.what;
            EXPECT_TRUE(effects.contains("good")) << c.what;
        }
        // Stops the test on failure, since the lines below read errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_LT(errors[0].size(), 300u) << c.what << ": the message quotes too much";
    }

    // Whole files: too many effects, and effects that together would fill memory.
    std::vector<std::string> errors;
    std::string manyEffects = "{";
    // Numbering from 1000 gives each name four digits, so file order and alphabetical order agree.
    // 256 are kept, e1000 to e1255, and the other 44 share one message that names the first of
    // them.
    for (int i = 0; i < 300; ++i)
        manyEffects += (i ? "," : "") + ("\"e" + std::to_string(1000 + i) + "\":{\"tones\":[{}]}");
    auto many = SoundBank::parseEffects(manyEffects + "}", "fx.json", errors);
    EXPECT_EQ(many.size(), SoundBank::kMaxEffects);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("fx.json: e1256: more than the 256 effects a file may define"),
              std::string::npos)
        << errors[0];
    // Emptied before each new text, so that the count of one belongs to that text alone.
    errors.clear();
    std::string longEffects = "{";
    // Twelve effects of 10 s make exactly the 120 s allowed; the thirteenth, e22, goes over and is
    // the one left out.
    for (int i = 0; i < 13; ++i)
        longEffects += (i ? "," : "") + ("\"e" + std::to_string(10 + i) + "\":" + longTone);
    auto kept = SoundBank::parseEffects(longEffects + "}", "fx.json", errors);
    EXPECT_EQ(kept.size(), 12u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("fx.json: e22: the effects last more than 120 s together"), std::string::npos)
        << errors[0];
    errors.clear();
    // The message gives the length of the name instead of the name, which keeps it under 300
    // characters.
    SoundBank::parseEffects("{\"" + std::string(5000, 'n') + "\":{\"tones\":[{}]}}", "fx.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a name of 5000 characters, more than 64"), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 300u);
}

// A folder or a huge file where a definition should be is reported; the rest still loads.
TEST(SdlSoundBank, UnreadableFilesAreReportedAndLeftOut) {
    auto dir = std::filesystem::temp_directory_path() / ("leap-sound-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A folder under the name of a file: it exists, but cannot be read as one.
    std::filesystem::create_directories(dir / "effects.json");
    std::filesystem::create_directories(dir / "music" / "Folder.json");
    std::ofstream(dir / "music" / "Good.json") << R"({"voices":[{"pattern":["C4 - E4 G4"]}]})";
    // One byte over the limit, and all spaces, so the size is what the message must be about.
    std::ofstream(dir / "music" / "Huge.json") << std::string(SoundBank::kMaxFileBytes + 1, ' ');
    SoundBank bank;
    auto errors = bank.load(dir);
    // Cleared away before the checks, so a failed ASSERT leaves nothing behind; the bank answers
    // from what it has already loaded.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(errors.size(), 3u);
    // The checks rely on order: effects.json first, then the music files by name.
    EXPECT_NE(errors[0].find("effects.json: cannot be read (a folder)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Folder.json: cannot be read (a folder)"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Huge.json: is larger than 1048576 bytes; not read"), std::string::npos)
        << errors[2];
    EXPECT_TRUE(bank.isMusic("Good"));
    EXPECT_EQ(bank.names(), std::vector<std::string>{"Good"});
}

// Notes are numbered as in MIDI, 12 to an octave with C4 at 60: F#3 is 48 + 6 = 54, and Bb2 is 36
// + 10 = 46. The octave is required and the letter must be a capital.
TEST(SdlSoundBank, NotesNameTheirPitch) {
    EXPECT_EQ(SoundBank::parseNote("A4"), 69);
    EXPECT_EQ(SoundBank::parseNote("C4"), 60);
    EXPECT_EQ(SoundBank::parseNote("F#3"), 54);
    EXPECT_EQ(SoundBank::parseNote("Bb2"), 46);
    EXPECT_FALSE(SoundBank::parseNote("C"));
    EXPECT_FALSE(SoundBank::parseNote("c4"));
    EXPECT_FALSE(SoundBank::parseNote("C#"));
}

TEST(SdlSoundBank, EveryGameSoundIsDefinedAndAudible) {
    SoundBank bank;
    auto errors = bank.load(std::filesystem::path(LEAP_ASSET_DIR) / "audio");
    // The message is only put together when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const char* effects[] = {"collectableAppears", "coinEarned",   "floatingCoinCollected",
                             "playerJumps",        "playerShoots", "bulletExplodes",
                             "TransitUp",          "TransitDown",  "enemyKilled",
                             "enemyFlattened",     "brickBumped",  "brickSmashed",
                             "flagPulled",         "playerDies",   "starAppears",
                             "clockTicking",       "fireball",     "cannon",
                             "springDown",         "springUp",     "buttonClicked",
                             "allLevelsFinished"};
    for (const char* name : effects) {
        // A missing name ends the test here, before it is rendered.
        ASSERT_NE(bank.effect(name), nullptr) << name;
        auto s = bank.render(name, kRate);
        EXPECT_FALSE(bank.isMusic(name)) << name;
        EXPECT_GT(peak(s), 3000) << name;
        EXPECT_LT(s.size(), static_cast<std::size_t>(3 * kRate)) << name << " is long for an effect";
    }
    const char* tracks[] = {"MainMenuTheme", "MainTheme",       "UnderWorldTheme",
                            "CastleTheme",   "UnderWaterTheme", "DesertTheme"};
    for (const char* name : tracks) {
        ASSERT_TRUE(bank.isMusic(name)) << name;
        auto s = bank.render(name, kRate);
        EXPECT_GT(s.size(), static_cast<std::size_t>(8 * kRate)) << name;
        // Audible all the way through, not one blip at the start.
        EXPECT_GT(peak(s, s.size() / 2, s.size() / 2 + kRate), 3000) << name;
    }
    // Distinct: no two clips are the same sound.
    auto names = bank.names();
    // Rendered once up front, since each clip is then compared with all the others; starting `k`
    // at i + 1 takes each pair once and never a clip with itself.
    std::vector<std::vector<std::int16_t>> clips;
    for (const auto& name : names) clips.push_back(bank.render(name, kRate));
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t k = i + 1; k < names.size(); ++k)
            EXPECT_NE(clips[i], clips[k]) << names[i] << " " << names[k];
}
