#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "LocalHttpServer.h"
#include "RunLeapling.h"
#include "platform/Json.h"

namespace fs = std::filesystem;

namespace {

// Owns one temporary folder for the length of a test. The destructor deletes the folder, so a copy
// would take it away from the original; keep a single RunDir and pass its path.
struct RunDir {
    RunDir() {
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for several RunDirs within one process.
        static int n = 0;
        path = fs::temp_directory_path() /
               ("leapling-services-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        // A folder left by an earlier process that had the same id would otherwise bring its old
        // files into this test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~RunDir() { fs::remove_all(path); }
    // Replaces the whole file on each call. The temporary stream closes at the end of the
    // statement, so the text is on disk before a run starts.
    void settings(const leap::Json& values) const { std::ofstream(path / "settings.json") << values.dump(); }
    // Parses with exceptions off: a missing or broken prefs.json gives a discarded value here
    // instead of throwing.
    leap::Json prefs() const {
        std::ifstream in(path / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return leap::Json::parse(s.str(), nullptr, false);
    }
    fs::path path;
};

// The hurried run of level 1 reaches the flag at frame 3368; by this frame its won panel has shown
// its two stars and called the interstitial. The taps and checks below follow it.
constexpr std::uint64_t kPanel = 3418;

// Level 1 won with two stars, then: close the interstitial once it may close, watch the rewarded
// card for "+5 GEMS" to its end, close it.
std::string wonAndRewardedScript(const fs::path& dir) {
    std::ifstream in(std::string(LEAP_TEST_DIR) + "/fixtures/level1_hurried.txt");
    std::stringstream s;
    // The taps are appended straight after the recorded input, so the fixture has to end with a
    // newline. They land on frames 3629, 3639 and 3939.
    s << in.rdbuf() << kPanel + 211 << " tap AdCloseButton\n"
      << kPanel + 221 << " tap VideoButton\n"
      << kPanel + 521 << " tap AdCloseButton\n";
    fs::path file = dir / "won_rewarded.txt";
    std::ofstream(file) << s.str();
    return file.string();
}

// Gives the gems of the first trace line for that frame, or -1 when no line has the frame or the
// line has no gems.
int gemsAt(const std::vector<leap::Json>& lines, std::uint64_t frame) {
    for (const auto& l : lines)
        if (l.value("frame", std::uint64_t(0)) == frame) return l.value("gems", -1);
    return -1;
}

TEST(ServicesRun, TheGemsButtonOnTheWonPanelPlaysTheCardAndPaysFive) {
    RunDir dir;
    auto run =
        runLeapling("--headless --scene 1 --frames " + std::to_string(kPanel + 591) + " --trace - --input " +
                           wonAndRewardedScript(dir.path));
    ASSERT_EQ(run.status, 0);
    auto lines = jsonLines(run.out);
    // Frame 3634 lies between the tap that closes the interstitial (3629) and the tap on the video
    // button (3639), so this is the count before any reward.
    const int before = gemsAt(lines, kPanel + 216);
    // Also rules out -1: without this, two missing trace lines would compare equal in the next
    // check.
    ASSERT_GE(before, 1);
    EXPECT_EQ(gemsAt(lines, kPanel + 391), before);  // still watching
    // 60 frames after the card's closing tap, and still inside the run of 4009 frames.
    EXPECT_EQ(gemsAt(lines, kPanel + 581), before + 5);
}

TEST(ServicesRun, WithAdsOffTheWonPanelOffersNoVideoAndNoToastIsShown) {
    RunDir dir;
    dir.settings({{"LEAPLING_ADS", "off"}});
    const fs::path trace = dir.path / "trace.jsonl";
    auto run = runLeapling("--headless --scene 1 --frames " + std::to_string(kPanel + 591) + " --trace " +
                               trace.string() + " --data-dir " +
                               dir.path.string() + " --input " + wonAndRewardedScript(dir.path),
                           true);
    ASSERT_EQ(run.status, 0);
    // Advertising switched off on purpose: no controller, no button for a video, nothing to tell.
    EXPECT_EQ(run.out.find("toast: "), std::string::npos);
    // The script still taps VideoButton; this message shows that the tap found nothing, while the
    // status of 0 shows that a missed tap does not fail the run.
    EXPECT_NE(run.out.find("no active button named \"VideoButton\""), std::string::npos);
    std::ifstream in(trace);
    std::stringstream s;
    s << in.rdbuf();
    auto lines = jsonLines(s.str());
    EXPECT_GE(gemsAt(lines, kPanel + 216), 1);
    EXPECT_EQ(gemsAt(lines, kPanel + 581), gemsAt(lines, kPanel + 216));
}

TEST(ServicesRun, AHeadlessMenuRunFetchesAppliesAndStoresTheRemoteValues) {
    LocalHttpServer server([](const LocalHttpServer::Received& r) -> LocalHttpServer::Reply {
        if (r.path == "/config")
            return {200, R"({"ads_bt": 0, "banner": 2.5, "pkn_moregame_1": "com.example.a"})"};
        return {404, ""};
    });
    RunDir dir;
    dir.settings({{"LEAPLING_REMOTE_CONFIG_URL", server.url("/config")}});
    auto run = runLeapling("--headless --scene 0A --frames 5 --data-dir " + dir.path.string(), true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("Fetch completed successfully!"), std::string::npos) << run.out;
    leap::Json prefs = dir.prefs();
    EXPECT_EQ(prefs["ints"]["ads_bt"], 0);
    // The value 2.5 is stored as the whole number 2, and under another key than the one sent:
    // banner becomes remote_banner, as pkn_moregame_1 becomes pknMoregame1 below.
    EXPECT_EQ(prefs["ints"]["remote_banner"], 2);
    EXPECT_EQ(prefs["strings"]["pknMoregame1"], "com.example.a");

    // The next start cannot reach the address: the stored values stay.
    dir.settings({{"LEAPLING_REMOTE_CONFIG_URL", server.url("/gone")}});
    // Must use the same folder as the first run, since the values expected below are those that
    // run stored.
    run = runLeapling("--headless --scene 0A --frames 5 --data-dir " + dir.path.string(), true);
    EXPECT_NE(run.out.find("Fetch failed for unknown reason"), std::string::npos);
    prefs = dir.prefs();
    EXPECT_EQ(prefs["ints"]["remote_banner"], 2);
    EXPECT_EQ(prefs["strings"]["pknMoregame1"], "com.example.a");
    EXPECT_EQ(run.out.find(server.url("/gone")), std::string::npos);  // addresses stay out of the log
}

// A --data-dir that does not exist yet is made at the start: the session's first lines are kept.
TEST(ServicesRun, ANewDataFolderKeepsTheFirstAnalyticsLines) {
    RunDir dir;
    // Two levels are missing, as RunDir makes only dir.path; the run has to create both.
    const fs::path data = dir.path / "new" / "data";
    auto run = runLeapling("--headless --scene 0A --frames 2 --data-dir " + data.string(), true);
    ASSERT_EQ(run.status, 0) << run.out;
    std::ifstream in(data / "analytics.jsonl");
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_NE(lines.str().find("\"event\":\"session_start\""), std::string::npos) << lines.str();
    EXPECT_NE(lines.str().find("\"event\":\"screen_view\""), std::string::npos) << lines.str();

    // A file where the folder should be is a bad command line, named.
    std::ofstream(dir.path / "file") << "x";
    run = runLeapling("--headless --scene 0A --frames 2 --data-dir " + (dir.path / "file").string(), true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--data-dir " + (dir.path / "file").string() + " cannot be made a folder"),
              std::string::npos)
        << run.out;
}

// A bad settings file never stops a start: it is warned about, quoted short, and the defaults
// hold (analytics on: the first lines are written).
struct BadSettings {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Receives the path rather than returning text, because some cases put a link or a pipe there
    // instead of a regular file.
    std::function<void(const fs::path&)> make;
    const char* says;
};

class ServicesRunBadSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(ServicesRunBadSettings, WarnsAndStartsWithTheDefaults) {
    RunDir dir;
    GetParam().make(dir.path / "settings.json");
    auto run = runLeapling("--headless --scene 0A --frames 2 --data-dir " + dir.path.string(), true);
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
    EXPECT_NE(run.out.find(GetParam().says), std::string::npos) << run.out.substr(0, 2000);
    std::istringstream lines(run.out);
    // Holds for every line of the output, so the value of 100000 bytes cannot be echoed whole
    // anywhere.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LT(line.size(), 300u) << "a line quotes too much: " << line.substr(0, 200);
    EXPECT_TRUE(fs::exists(dir.path / "analytics.jsonl"));
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The last two cases cannot be tested by reading: /dev/zero never ends, and opening a pipe for
// reading waits until something opens it for writing. A game that simply read the path would hang
// here rather than fail a check.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServicesRunBadSettings,
    ::testing::Values(
        BadSettings{"AWordItDoesNotTake",
                    [](const fs::path& f) { writeText(f, R"({"LEAPLING_ADS": "yes"})"); },
                    "LEAPLING_ADS is \"yes\"; it takes on, off, nofill; using on"},
        BadSettings{"ALongValueIsQuotedShort",
                    [](const fs::path& f) {
                        writeText(f, R"({"LEAPLING_ANALYTICS": ")" + std::string(100000, 'y') + "\"}");
                    },
                    "LEAPLING_ANALYTICS is \"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy... (100000 bytes)\""},
        BadSettings{"NotAString", [](const fs::path& f) { writeText(f, R"({"LEAPLING_ADS": 1})"); },
                    "setting \"LEAPLING_ADS\" is not a string"},
        BadSettings{"ANumberTooLarge", [](const fs::path& f) { writeText(f, R"({"LEAPLING_ADS": 1e400})"); },
                    "settings.json: not a JSON object of settings (not valid JSON: number overflow"},
        BadSettings{"NestedDeep",
                    [](const fs::path& f) { writeText(f, std::string(100, '[') + std::string(100, ']')); },
                    "nested deeper than 8 levels"},
        BadSettings{"LargerThanASavedGame",
                    [](const fs::path& f) {
                        // resize_file needs an existing file, so an empty one is made first. The
                        // braces matter: with parentheses the statement would declare a new
                        // variable f.
                        std::ofstream{f};
                        // 4194305 bytes, one more than the limit named in the message.
                        fs::resize_file(f, (4 << 20) + 1);
                    },
                    "settings.json: is larger than 4194304 bytes; not read"},
        BadSettings{"ALinkToAnEndlessDevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                    "settings.json: cannot be read (a device)"},
        BadSettings{"ANamedPipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
                    "settings.json: cannot be read (a named pipe)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
