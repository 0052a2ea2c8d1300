#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "platform/Log.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlMixer.h"
#include "platform/sdl/SoundBank.h"

using leap::Log;
using leap::LogCapture;
using leap::sdl::SdlAudioOutput;
using leap::sdl::SdlMixer;
using leap::sdl::SoundBank;

namespace {

namespace fs = std::filesystem;

// The device is SDL's disk driver, writing what would be heard to a file in real time.
class SdlAudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("leap-device-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "audio" / "music");
        // A held square with no attack: not one sample of it is zero, so silence in the output
        // is the device's, never the track's.
        std::ofstream(m_dir / "audio" / "music" / "Drone.json")
            << R"({"tempo":120,"voices":[{"wave":"square","attack":0,"volume":0.5,"pattern":["C4 - - E4 - - G4 -"]}]})";
        std::ofstream(m_dir / "audio" / "effects.json")
            << R"({"blip":{"tones":[{"wave":"triangle","length":0.1,"freq":"A5","attack":0}]}})";
        m_output = m_dir / "out.raw";
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        m_oldDriver = driver ? driver : "";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
        m_log.setSink(m_logged.sink());
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", m_oldDriver.c_str(), 1);
        ::unsetenv("SDL_DISKAUDIOFILE");
        fs::remove_all(m_dir);
    }

    // Frames written so far (stereo 16-bit).
    std::size_t written() const {
        std::error_code ec;
        auto size = fs::file_size(m_output, ec);
        return ec ? 0 : static_cast<std::size_t>(size / 4);
    }
    // Waits until the device has written `frames` more.
    void hear(std::size_t frames) const {
        std::size_t until = written() + frames;
        for (int i = 0; i < 1000 && written() < until; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(written(), until) << "the disk device stopped writing";
    }
    // Draws frames, one straight after another, until the mixer starts its device.
    static void drawUntilPlaying(SdlMixer& mixer) {
        for (int i = 0; i < 20 && !mixer.devicePlaying(); ++i) mixer.frameDrawn();
        ASSERT_TRUE(mixer.devicePlaying()) << "steady frames did not start the device";
    }
    // Whether anything but silence was written from frame `from` on.
    bool soundFrom(std::size_t from) const {
        auto heard = left();
        return std::any_of(heard.begin() + static_cast<std::ptrdiff_t>(std::min(from, heard.size())), heard.end(),
                           [](std::int16_t s) { return s != 0; });
    }
    std::vector<std::int16_t> left() const {
        std::ifstream in(m_output, std::ios::binary);
        std::vector<std::int16_t> frames;
        std::int16_t lr[2];
        while (in.read(reinterpret_cast<char*>(lr), sizeof lr)) {
            EXPECT_EQ(lr[0], lr[1]) << "mono sound on both speakers";
            frames.push_back(lr[0]);
        }
        return frames;
    }

    fs::path m_dir;
    fs::path m_output;
    std::string m_oldDriver;
    Log m_log;
    LogCapture m_logged;
};

}  // namespace

// Music is synthesised as it plays: what the device puts out is the full render, looped,
// held still while paused; an effect is its own render, once.
TEST_F(SdlAudioDevice, PlaysStreamedMusicAndEffectsAsRendered) {
    const int rate = 44100;
    std::size_t effectAt = 0;
    {
        auto mixer = SdlMixer::open(m_dir / "audio", m_log);
        if (!mixer) GTEST_SKIP() << "no disk audio driver";
        int deviceRate = 0, outputs = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&deviceRate, &format, &outputs);
        if (deviceRate != rate || outputs != 2) GTEST_SKIP() << "the device chose another layout";
        SdlAudioOutput out(mixer);
        auto music = out.play("Drone", 1.0f, true);
        drawUntilPlaying(*mixer);
        hear(rate * 3 / 2);  // past the track's 1 s loop point
        out.pause(music);
        EXPECT_FALSE(out.isPlaying(music));
        hear(rate / 5);
        out.resume(music);
        EXPECT_TRUE(out.isPlaying(music));
        hear(rate / 5);
        out.stop(music);
        hear(rate / 10);
        effectAt = written();
        auto blip = out.play("blip", 1.0f, false);
        hear(rate / 5);
        EXPECT_FALSE(out.isPlaying(blip));
    }
    EXPECT_TRUE(m_logged.lines.empty()) << m_logged.lines.front().second;

    SoundBank bank;
    ASSERT_TRUE(bank.load(m_dir / "audio").empty());
    auto track = bank.render("Drone", rate);
    auto blip = bank.render("blip", rate);
    auto heard = left();
    ASSERT_GT(heard.size(), effectAt);

    // The music: every sound sample is the next of the looped render; a pause in between.
    std::size_t played = 0, gaps = 0;
    bool inGap = false;
    for (std::size_t i = 0; i < effectAt; ++i) {
        if (heard[i] == 0) {
            inGap = played > 0;
            continue;
        }
        if (inGap) ++gaps;
        inGap = false;
        ASSERT_EQ(heard[i], track[played % track.size()]) << "music sample " << played;
        ++played;
    }
    EXPECT_GT(played, track.size() + rate / 10);  // round the loop, and on after the pause
    EXPECT_EQ(gaps, 1u);

    // The effect, from its first sound sample to its end, then silence.
    std::size_t first = effectAt;
    while (first < heard.size() && heard[first] == 0) ++first;
    std::size_t firstInBlip = 0;
    while (blip[firstInBlip] == 0) ++firstInBlip;
    ASSERT_LE(first + blip.size() - firstInBlip, heard.size());
    for (std::size_t k = firstInBlip; k < blip.size(); ++k)
        ASSERT_EQ(heard[first + k - firstInBlip], blip[k]) << "effect sample " << k;
    for (std::size_t i = first + blip.size() - firstInBlip; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0) << i;
}

// The device is held, silent, until frames come steadily; and from a trip to the background
// until they come steadily again after it.
TEST_F(SdlAudioDevice, HeldUntilDrawingIsSteadyAndWhileInTheBackground) {
    const int rate = 44100;
    auto mixer = SdlMixer::open(m_dir / "audio", m_log);
    if (!mixer) GTEST_SKIP() << "no disk audio driver";
    SdlAudioOutput out(mixer);
    out.play("Drone", 1.0f, true);
    hear(rate / 5);
    mixer->frameDrawn();  // one frame is no steady drawing
    EXPECT_FALSE(mixer->devicePlaying());
    hear(rate / 5);
    EXPECT_FALSE(soundFrom(0)) << "the device played before drawing was steady";
    std::size_t started = written();
    drawUntilPlaying(*mixer);
    hear(rate / 5);
    EXPECT_TRUE(soundFrom(started));

    mixer->pauseDevice(true);
    hear(2 * SdlMixer::kBufferFrames);  // what was mixed before the pause
    std::size_t paused = written();
    for (int i = 0; i < 10; ++i) mixer->frameDrawn();
    EXPECT_FALSE(mixer->devicePlaying());
    mixer->pauseDevice(false);
    hear(rate / 5);
    EXPECT_FALSE(soundFrom(paused)) << "the device played in the background or before drawing was steady again";
    std::size_t back = written();
    drawUntilPlaying(*mixer);
    hear(rate / 5);
    EXPECT_TRUE(soundFrom(back));
    EXPECT_TRUE(m_logged.lines.empty()) << m_logged.lines.front().second;
}

// Holding the device hides nothing: a mix that comes late once it plays is an underrun, told
// to the log.
TEST_F(SdlAudioDevice, CountsAnUnderrunOnceTheDevicePlays) {
    const int rate = 44100;
    auto mixer = SdlMixer::open(m_dir / "audio", m_log);
    if (!mixer) GTEST_SKIP() << "no disk audio driver";
    SdlAudioOutput out(mixer);
    out.play("Drone", 1.0f, true);
    drawUntilPlaying(*mixer);
    hear(rate / 5);
    mixer->reportUnderruns();
    EXPECT_TRUE(m_logged.lines.empty()) << m_logged.lines.front().second;

    // One mix that takes far longer than the two buffers the device holds.
    std::atomic<bool> stall{true};
    Mix_RegisterEffect(
        MIX_CHANNEL_POST,
        [](int, void*, int, void* data) {
            if (static_cast<std::atomic<bool>*>(data)->exchange(false))
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
        },
        nullptr, &stall);
    hear(rate / 5);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    EXPECT_FALSE(stall);
    mixer->reportUnderruns();
    ASSERT_EQ(m_logged.lines.size(), 1u);
    std::smatch hit;
    ASSERT_TRUE(std::regex_match(m_logged.lines[0].second, hit, std::regex("audio: ([0-9]+) buffer underruns so far")))
        << m_logged.lines[0].second;
    EXPECT_GE(std::stoi(hit[1]), 1);
}
