/*
 * Formats run times, reads a level's best frame count, and turns a ghost run into stored text and
 * back. Saving packs the poses into one string of fixed-width hexadecimal records, beside the
 * sprite names they index. Loading checks the fingerprint, the frame count, the data length and
 * then the poses one by one, and a single failure drops the whole run. The record layout is shared
 * by writePose, kPoseChars and the offsets in GhostRun::load, so these must change together.
 */
#include "level/RunRecords.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {

// The web build's library has no std::bit_cast yet.
std::uint32_t bitsOf(float f) {
    std::uint32_t bits;
    // Copying the bytes is the defined way to see a float's bits; reading it through a cast
    // pointer would break the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Each pose: x and y as the bits of their floats, the sprite's index, the mirroring and the
// scale's bits, in hexadecimal: exact, and a few dozen bytes a frame.
void writePose(std::string& out, const GhostPose& p) {
    char buffer[48];
    // Zero padding gives each field a fixed width, so no separators are needed: a scale of 1.0 is
    // written as 3f800000.
    std::snprintf(buffer, sizeof buffer, "%08x%08x%04x%x%08x", bitsOf(p.x), bitsOf(p.y),
                  static_cast<unsigned>(p.sprite), p.mirrored ? 1u : 0u, bitsOf(p.scale));
    out += buffer;
}

// 29 characters a pose, so a run of 100 frames takes 2900.
constexpr std::size_t kPoseChars = 8 + 8 + 4 + 1 + 8;

// The caller must make sure that n characters exist from `at`, and n may be at most 8 to fit 32
// bits. Only lowercase digits pass, as writePose produces them. "1f" gives 1, then 1 * 16 + 15 =
// 31.
bool hexValue(const std::string& s, std::size_t at, std::size_t n, std::uint32_t& value) {
    value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        const char c = s[i];
        std::uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        else
            return false;
        value = value * 16 + d;
    }
    return true;
}

}  // namespace

std::string formatRunTime(int frames) {
    // Two hundredths a frame keeps the sum in whole numbers: 3262 frames make 6524 hundredths, or
    // 65 seconds, shown as 1:05.24.
    const long hundredths = static_cast<long>(frames) * 2;
    const long seconds = hundredths / 100;
    char buffer[32];
    if (seconds >= 60)
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%02ld", seconds / 60, seconds % 60, hundredths % 100);
    else
        std::snprintf(buffer, sizeof buffer, "%ld.%02ld", seconds, hundredths % 100);
    return buffer;
}

int RunRecords::best(const leap::PreferenceStore& store, int level) {
    const int frames = store.getInt(key(level), 0);
    // A negative stored count becomes 0 as well, which callers take as no best time.
    return frames > 0 ? frames : 0;
}

void GhostRun::save(leap::PreferenceStore& store) const {
    std::string sprites_;
    for (const auto& s : sprites) sprites_ += (sprites_.empty() ? "" : "\n") + s;
    std::string data;
    data.reserve(poses.size() * kPoseChars);
    for (const auto& p : poses) writePose(data, p);
    // The store holds a single run, so the previous one is cleared first.
    store.deleteAll();
    store.setString("level", levelFingerprint);
    store.setInt("frames", frames);
    store.setString("sprites", sprites_);
    store.setString("poses", data);
    store.flush();
}

std::optional<GhostRun> GhostRun::load(const leap::PreferenceStore& store, int level,
                                       const std::string& fingerprint, int bestFrames, leap::Log& log) {
    if (!store.hasKey("poses")) return std::nullopt;  // no ghost yet
    const std::string name = "Ghost of level " + std::to_string(level);
    GhostRun run;
    run.levelFingerprint = store.getString("level");
    run.frames = store.getInt("frames");
    if (run.levelFingerprint != fingerprint) {
        log.info(name + " was run on another version of the level; dropped");
        return std::nullopt;
    }
    if (run.frames != bestFrames) {
        log.info(name + " is not of the best time; dropped");
        return std::nullopt;
    }
    std::istringstream sprites(store.getString("sprites"));
    for (std::string line; std::getline(sprites, line);) run.sprites.push_back(line);
    const std::string data = store.getString("poses");
    // Both tests are needed, because the division drops a remainder: 2910 characters would still
    // count as 100 poses with 10 characters left over.
    if (data.size() % kPoseChars != 0 || data.size() / kPoseChars != static_cast<std::size_t>(run.frames)) {
        log.info(name + " is damaged (" + std::to_string(data.size()) + " bytes of poses); dropped");
        return std::nullopt;
    }
    run.poses.reserve(data.size() / kPoseChars);
    for (std::size_t at = 0; at < data.size(); at += kPoseChars) {
        std::uint32_t x = 0, y = 0, sprite = 0, mirrored = 0, scale = 0;
        // Reading stops at the first bad field; the later ones keep their initial 0, so the pose
        // below is built from defined values even when it is then rejected.
        const bool read = hexValue(data, at, 8, x) && hexValue(data, at + 8, 8, y) &&
                          hexValue(data, at + 16, 4, sprite) && hexValue(data, at + 20, 1, mirrored) &&
                          hexValue(data, at + 21, 8, scale);
        const GhostPose pose{floatOf(x), floatOf(y), static_cast<std::uint16_t>(sprite), mirrored == 1,
                             floatOf(scale)};
        // The replay indexes the sprite list with no check of its own, so the bound is enforced
        // here. Valid hexadecimal can still spell an infinity, such as 7f800000, hence the finite
        // tests.
        if (!read || sprite >= run.sprites.size() || mirrored > 1 || !std::isfinite(pose.x) ||
            !std::isfinite(pose.y) || !std::isfinite(pose.scale)) {
            log.info(name + " is damaged (pose " + std::to_string(at / kPoseChars) + "); dropped");
            return std::nullopt;
        }
        run.poses.push_back(pose);
    }
    return run;
}
