/*
 * Checks the preference store against real files: each test works in its own temporary folder,
 * opens stores on a path there, and compares the values, the bytes on disk and the captured log
 * lines. A store reads its file when it is constructed and writes it on flush, so a test opens a
 * second store on the same path to see what was really saved. Damaged contents are expected to be
 * moved aside and reported, while a folder or pipe at the path stays where it is. The fixture
 * supplies the paths and the log that the plain and parameterized tests share.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;
using leap::Log;
using leap::LogCapture;
using leap::PreferenceStore;

namespace {

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string, so
// absence has to be checked with fs::exists.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    // The stream closes on return, so a store constructed next sees the complete contents.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "leap-prefs-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer it is given, so pattern holds
        // the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.json";
        // Must match the name the store writes before renaming, because tests plant files and
        // folders here to disturb a save.
        temp = dir / "prefs.json.tmp";
        log.setSink(capture.sink());
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file holding coins = 7, written the way the game writes it.
    void writeGoodFile() {
        PreferenceStore store(file, &log);
        store.setInt("coins", 7);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(store.flush());
    }

    fs::path dir, file, temp;
    // Declared before log and so destroyed after it: the sink's target outlives the log that
    // writes to it.
    LogCapture capture;
    Log log;
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndALoad) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";  // folder made on first save
    {
        PreferenceStore store(nested, &log);
        store.setInt("coins", 12);
        // The lowest 32-bit int, spelled as a subtraction because 2147483648 does not fit an int
        // before it is negated.
        store.setInt("negative", -2147483647 - 1);
        // Quotes need escaping in JSON, and the last two bytes are one UTF-8 character; both must
        // come back unchanged.
        store.setString("skin", "blue \"quoted\" \xc3\xa9");
        EXPECT_TRUE(store.hasUnsavedChanges());
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    PreferenceStore loaded(nested, &log);
    EXPECT_EQ(loaded.getInt("coins"), 12);
    EXPECT_EQ(loaded.getInt("negative"), -2147483647 - 1);
    EXPECT_EQ(loaded.getString("skin"), "blue \"quoted\" \xc3\xa9");
    EXPECT_EQ(loaded.getInt("missing", 5), 5);
    EXPECT_EQ(loaded.getString("missing", "none"), "none");
    // Neither loading nor asking for a missing key counts as a change.
    EXPECT_FALSE(loaded.hasUnsavedChanges());
    EXPECT_FALSE(loaded.movedAside());
    // Covers the first store too: a file that does not exist yet is a normal start and is not
    // reported.
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(PreferenceStoreTest, AKeyHoldsOneValueOfOneKind) {
    PreferenceStore store(file, &log);
    store.setInt("k", 3);
    store.setString("k", "text");
    // Setting the string removed the integer 3, so the fallback comes back.
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "text");
    store.setInt("k", 4);
    EXPECT_EQ(store.getString("k", "gone"), "gone");
    // A key left under both kinds would make this file count as damaged on the next load, as the
    // KeyOfBothKinds case shows.
    ASSERT_TRUE(store.flush());

    PreferenceStore loaded(file, &log);
    EXPECT_EQ(loaded.getInt("k"), 4);
    EXPECT_EQ(loaded.getString("k", "gone"), "gone");
    loaded.deleteKey("k");
    EXPECT_FALSE(loaded.hasKey("k"));
}

TEST_F(PreferenceStoreTest, FlushWritesOnlyAfterAChange) {
    PreferenceStore store(file, &log);
    store.setInt("level", 3);
    ASSERT_TRUE(store.flush());
    // Stand-in contents: a rewrite would replace them.
    const std::string marker = R"({"format":1,"ints":{"marker":1}})";
    writeBytes(file, marker);

    EXPECT_TRUE(store.flush());
    store.setInt("level", 3);  // same value: nothing changed
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.flush());
    // Both flushes reported success without writing, so success means nothing is left to save, not
    // that the file was written.
    EXPECT_EQ(readBytes(file), marker);

    store.setInt("level", 4);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(file, &log).getInt("level"), 4);
}

TEST_F(PreferenceStoreTest, InMemoryStoreNeverTouchesDisk) {
    PreferenceStore store;
    store.setInt("a", 1);
    // Without a path a flush still succeeds, so callers need no special case for a store that has
    // no file.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_TRUE(fs::is_empty(dir));
}

// A crash between writing the temporary file and renaming it leaves both behind.
TEST_F(PreferenceStoreTest, LeftoverTemporaryFileIsIgnoredAndReplaced) {
    writeGoodFile();
    writeBytes(temp, R"({"format":1,"ints":{"coins":99}})");

    PreferenceStore store(file, &log);
    // The leftover holds 99 and the real file 7: only the renamed file counts as saved.
    EXPECT_EQ(store.getInt("coins"), 7);
    EXPECT_FALSE(store.movedAside());
    EXPECT_TRUE(capture.lines.empty());

    store.setInt("coins", 8);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(PreferenceStore(file, &log).getInt("coins"), 8);
}

struct DamagedCase {
    const char* name;
    // A std::string rather than a C string, so that contents may include zero bytes.
    std::string bytes;
    const char* reason;  // part of the reported line
};

// Uses WithParamInterface because the fixture already derives from Test; TestWithParam would bring
// in a second Test base.
class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, IsMovedAsideReportedAndKept) {
    const DamagedCase& c = GetParam();
    writeBytes(file, c.bytes);

    PreferenceStore store(file, &log);
    const fs::path aside = fs::path(file.string() + ".damaged-1");
    // The move happens during construction, before any value is asked for; the store then starts
    // empty and answers with fallbacks.
    ASSERT_TRUE(store.movedAside());
    EXPECT_EQ(*store.movedAside(), aside);
    EXPECT_EQ(readBytes(aside), c.bytes);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", 42), 42);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].first, leap::LogLevel::Error);
    EXPECT_TRUE(capture.contains(file.string())) << capture.lines[0].second;
    EXPECT_TRUE(capture.contains(aside.string())) << capture.lines[0].second;
    // The printed text is cut so that a failure in the cases with huge input does not flood the
    // test output.
    EXPECT_TRUE(capture.contains(c.reason)) << capture.lines[0].second.substr(0, 500);
    // What the line quotes from the file is cut short.
    EXPECT_LT(capture.lines[0].second.size(), 400u) << capture.lines[0].second.substr(0, 500);

    // Saving afresh leaves the damaged copy alone.
    store.setInt("a", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readBytes(aside), c.bytes);
}

// Garbage passes its length, 10, because a plain C string would end at the leading zero byte.
// 4294967296 is 2^32, one past what 32 bits hold. In the nested case the outer object is level 1
// and the first bracket, at column 11, is level 2, so column 17 reaches level 8 and column 18 is
// the first one too deep. The two-megabyte name stays below the 4194304-byte file limit and so
// reaches the name check, while 5 << 20 is 5242880 bytes and exceeds that limit. Names become test
// names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"Garbage", std::string("\x00\xff garbage", 10), "not valid JSON"},
        DamagedCase{"Empty", "", "not valid JSON"},
        DamagedCase{"Truncated", R"({"format":1,"ints":{"a":)", "not valid JSON"},
        DamagedCase{"NotAnObject", "[1,2,3]", "not a JSON object"},
        DamagedCase{"NoFormat", R"({"ints":{}})", "format"},
        DamagedCase{"OtherFormat", R"({"format":2,"ints":{}})", "format is 2"},
        DamagedCase{"UnknownField", R"({"format":1,"extra":{}})", "unexpected field"},
        DamagedCase{"IntsNotObject", R"({"format":1,"ints":[1]})", "\"ints\" is not an object"},
        DamagedCase{"IntIsText", R"({"format":1,"ints":{"a":"x"}})", "not an integer"},
        DamagedCase{"IntIsFraction", R"({"format":1,"ints":{"a":1.5}})", "not an integer"},
        DamagedCase{"IntTooBig", R"({"format":1,"ints":{"a":4294967296}})", "not an integer"},
        DamagedCase{"StringIsNumber", R"({"format":1,"strings":{"a":3}})", "not a string"},
        DamagedCase{"KeyOfBothKinds", R"({"format":1,"ints":{"a":1},"strings":{"a":"x"}})", "both"},
        // Once a crash while reading, at every start.
        DamagedCase{"FormatNested100000Deep",
                    "{\"format\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
                    "arrays and objects nested deeper than 8 levels at line 1 col 18"},
        DamagedCase{"FormatALongText", "{\"format\":\"" + std::string(100000, 'f') + "\"}",
                    "format is \"ffff"},
        DamagedCase{"TwoMegabyteFieldName", "{\"format\":1,\"" + std::string(2000000, 'k') + "\":1}",
                    "a field name of 2000000 bytes (at most 256)"},
        DamagedCase{"LongUnknownField", "{\"format\":1,\"" + std::string(200, 'u') + "\":1}",
                    "unexpected field \"uuuu"},
        DamagedCase{"LargerThanASavedGameCanBe", std::string(5 << 20, ' '), "is larger than 4194304 bytes"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PreferenceStoreTest, SecondDamagedFileDoesNotReplaceTheFirstCopy) {
    writeBytes(file, "first damage");
    // Constructing the store already moves the first file to .damaged-1, which frees the path for
    // the second write.
    PreferenceStore first(file, &log);
    writeBytes(file, "second damage");
    PreferenceStore second(file, &log);

    ASSERT_TRUE(second.movedAside());
    EXPECT_EQ(*second.movedAside(), fs::path(file.string() + ".damaged-2"));
    EXPECT_EQ(readBytes(file.string() + ".damaged-1"), "first damage");
    EXPECT_EQ(readBytes(file.string() + ".damaged-2"), "second damage");
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsOldFileAndStaysUnsaved) {
    writeGoodFile();
    const std::string before = readBytes(file);
    PreferenceStore store(file, &log);
    store.setInt("coins", 8);
    // A folder under the temporary name makes opening it for writing fail, before the real file is
    // touched.
    fs::create_directory(temp);  // the temporary file cannot be created

    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readBytes(file), before);
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_TRUE(capture.contains(file.string()));

    fs::remove(temp);
    // The same store can retry because the failed flush kept the change marked as unsaved.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(file, &log).getInt("coins"), 8);
}

TEST_F(PreferenceStoreTest, FailedRenameLeavesNoTemporaryFile) {
    PreferenceStore store(file, &log);
    store.setInt("coins", 8);
    // Made after the store was constructed, so loading saw no file and only the save meets the
    // folder. The temporary file gets written first, and the failed rename must then clean it up.
    fs::create_directories(file / "inside");  // the rename over it fails

    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_TRUE(capture.contains("rename"));
}

}  // namespace

namespace {

// A folder or a pipe where the saved game belongs: reported, left alone, never saved over,
// and reading it never blocks.
TEST_F(PreferenceStoreTest, SomethingElseInPlaceOfTheFileIsLeftAlone) {
    for (const bool pipe : {false, true}) {
        // Both rounds share one capture; without clearing, the folder's message would still be
        // there in the pipe round.
        capture.lines.clear();
        if (pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_directory(file);
        {
            // Opening a pipe for reading normally waits for a writer, and there is none here, so a
            // store that simply opened the path would hang the test.
            PreferenceStore store(file, &log);
            EXPECT_FALSE(store.movedAside());
            EXPECT_TRUE(
                capture.contains(pipe ? "cannot be read (a named pipe)" : "cannot be read (a folder)"));
            store.setInt("coins", 8);
            EXPECT_FALSE(store.flush());
        }
        // Checked after the store is destroyed, so its destruction is covered as well as the
        // refused flush.
        EXPECT_EQ(fs::is_fifo(file), pipe);
        EXPECT_EQ(fs::is_directory(file), !pipe);
        EXPECT_FALSE(fs::exists(temp));
        // Clears the path for the next round; this works on the folder only because it is still
        // empty.
        fs::remove(file);
    }
}

}  // namespace
