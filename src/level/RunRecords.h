#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leap {
class Log;
class PreferenceStore;
}  // namespace leap

// A level's time: frames of play at the fixed step of 1/50 s, shown in hundredths so it is
// exact and the same on every machine: "45.20", "1:05.24".
std::string formatRunTime(int frames);

// The best times of the levels, in a file of their own in the data folder.
struct RunRecords {
    static constexpr const char* kFile = "records.json";
    static std::string key(int level) { return "bestFrames_" + std::to_string(level); }
    // 0 when the level has no best time yet.
    static int best(const leap::PreferenceStore& store, int level);
};

// The hero's place and look in one frame of play.
struct GhostPose {
    float x = 0.0f, y = 0.0f;
    std::uint16_t sprite = 0;  // into GhostRun::sprites
    bool mirrored = false;
    float scale = 1.0f;
};

// A best run as its ghost replays it: every frame of play, exact to the bit.
struct GhostRun {
    static std::string file(int level) { return "ghost-" + std::to_string(level) + ".json"; }

    std::string levelFingerprint;  // of the level file it was run on
    int frames = 0;                // the run's time
    std::vector<std::string> sprites;
    std::vector<GhostPose> poses;

    void save(leap::PreferenceStore& store) const;
    // Nothing, with a line to the log naming why, when the store holds no usable ghost of
    // this level as it is now and of its best time.
    static std::optional<GhostRun> load(const leap::PreferenceStore& store, int level,
                                        const std::string& fingerprint, int bestFrames, leap::Log& log);
};
