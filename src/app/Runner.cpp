#include "app/Runner.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <system_error>

#include "app/DesktopServices.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "content/GameContent.h"
#include "content/levels/LevelCheck.h"
#include "content/levels/LevelConvert.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/report/ObjectTrace.h"
#include "content/report/RunReport.h"
#include "platform/Engine.h"
#include "platform/sdl/Frontend.h"
#include "platform/sdl/UserData.h"

namespace {

// Ends a headless run without --frames whose level never reaches an outcome.
constexpr std::uint64_t kHeadlessFrameCap = 30000;

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::filesystem::path assetDir() {
    if (const char* env = std::getenv("LEAPLING_ASSETS")) return env;
    return LEAP_ASSET_DIR;
}

// Trace lines, one JSON object per frame, then the summary.
class TraceWriter {
public:
    bool open(const std::optional<std::string>& target, bool withObjects) {
        m_withObjects = withObjects;
        if (!target) return true;
        if (*target == "-") {
            m_out = &std::cout;
            return true;
        }
        errno = 0;
        m_file.open(*target, std::ios::binary | std::ios::trunc);
        m_out = &m_file;
        return good();
    }
    bool toStdout() const { return m_out == &std::cout; }
    // False once a line could not be written (a full disk, a closed pipe).
    bool good() {
        if (m_out && !m_out->good() && !m_error) m_error = errno ? errno : EIO;
        return m_error == 0;
    }
    // Why the trace could not be written.
    std::string failure() const { return std::generic_category().message(m_error); }
    // A line for each frame the engine runs, written as the frame ends: a frame that loads
    // a scene is described in the scene it ran in, so a level's first line is its first frame.
    void follow(leap::Engine& engine) {
        if (!m_out) return;
        engine.setFrameEndHook([this, &engine] { frame(engine, engine.time().frameCount); });
    }
    void frame(leap::Engine& engine, std::uint64_t frame) {
        if (!m_out) return;
        leap::OrderedJson line;
        line["frame"] = frame;
        line["scene"] = engine.sceneName();
        addTraceFields(engine, line);
        if (m_withObjects) addObjectTraceFields(engine, line);
        *m_out << line.dump() << '\n';
    }
    // False when the trace could not be written to the end.
    bool summary(const std::string& text) {
        if (m_out) *m_out << text << '\n';
        if (!toStdout()) std::cout << text << '\n';
        if (m_out) m_out->flush();
        return good();
    }

private:
    std::ofstream m_file;
    std::ostream* m_out = nullptr;
    bool m_withObjects = false;
    int m_error = 0;
};

// Dereferences the trace option, so call it only after a trace error, which cannot arise without a
// target.
int traceFailed(const RunOptions& o, const TraceWriter& trace) {
    std::cerr << "leapling: cannot write trace "
              << (*o.trace == "-" ? "to standard output" : "file " + *o.trace) << " (" << trace.failure()
              << ")\n";
    return 2;
}

}  // namespace

// The frames value is a count, one more than the number in the last trace line: a run that traced
// frames 0 to 9 reports 10.
std::string summaryLine(leap::Engine& engine, std::uint64_t frames) {
    RunOutcome outcome = runOutcome(engine);
    leap::OrderedJson s;
    s["summary"] = true;
    s["scene"] = engine.sceneName();
    s["result"] = outcome.result;
    s["stars"] = outcome.stars;
    s["score"] = outcome.score;
    s["frames"] = frames;
    return s.dump();
}

namespace {

// One line per problem; 2 when the file could not be read at all, 1 when it is a bad level.
int reportBadLevel(const LevelLoadResult& loaded) {
    for (const auto& p : loaded.problems) std::cerr << formatProblem(p) << '\n';
    return loaded.unreadable ? 2 : 1;
}

// --record: the run's input written down as a script while it plays.
class Recording {
public:
    // Covers the early returns of a run. The engine must still exist here, which holds because
    // both runs declare the recording after the session.
    ~Recording() { stop(); }

    bool start(const std::optional<std::filesystem::path>& path, leap::Engine& engine, std::uint64_t seed) {
        if (!path) return true;
        m_file.open(*path, std::ios::binary | std::ios::trunc);
        if (!m_file.good()) return false;
        m_file << "# input recorded by leapling --record\nseed " << seed << '\n';
        m_engine = &engine;
        m_recorder = std::make_unique<InputRecorder>(m_file, engine.log());
        engine.input().setListener(m_recorder.get());
        return true;
    }
    // What comes in after a step acts in the next frame.
    void frameDone(std::uint64_t frame) {
        if (!m_recorder) return;
        m_recorder->setFrame(frame + 1);
        m_recorder->flush();
    }
    // False when the file could not be written to the end.
    bool stop() {
        if (!m_recorder) return true;
        m_engine->input().setListener(nullptr);
        m_recorder->finish(m_engine->input());
        m_recorder.reset();
        m_file.flush();
        return m_file.good();
    }

private:
    std::ofstream m_file;
    leap::Engine* m_engine = nullptr;
    std::unique_ptr<InputRecorder> m_recorder;
};

using Session = GameSession;

// Everything but the window: content, engine, store, first scene, script. 0 when ready.
// settingsFile stands in for the data folder's settings.json when given.
int prepare(const RunOptions& o, Session& s, leap::EngineConfig config, bool windowed,
            const std::optional<std::filesystem::path>& settingsFile = std::nullopt) {
    s.content = std::make_unique<GameContent>(assetDir());

    std::optional<LevelData> levelFromFile;
    if (o.levelFile) {
        LevelLoadResult loaded = loadLevelFile(*o.levelFile, s.content->catalog);
        if (!loaded.level) return reportBadLevel(loaded);
        levelFromFile = std::move(loaded.level);
    }

    std::vector<InputEvent> events;
    std::optional<std::uint64_t> scriptSeed;
    if (o.input) {
        auto script = loadInputScript(*o.input, &scriptSeed);
        if (auto* err = std::get_if<InputScriptError>(&script)) {
            std::cerr << err->message << '\n';
            return 2;
        }
        events = std::get<std::vector<InputEvent>>(std::move(script));
    }
    s.input = std::make_unique<InputPlayer>(std::move(events));

    std::optional<std::filesystem::path> dataDir = o.dataDir;
    if (!dataDir && windowed) dataDir = leap::sdl::userDataDir();
    // Made now, not at the first save, so the first analytics lines of a new folder are kept.
    if (o.dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*o.dataDir, ec);
        if (ec || !std::filesystem::is_directory(*o.dataDir, ec)) {
            std::cerr << "leapling: --data-dir " << o.dataDir->string() << " cannot be made a folder"
                      << (ec ? " (" + ec.message() + ")" : std::string()) << '\n';
            return 2;
        }
    }
    leap::Log settingsLog;
    std::optional<std::filesystem::path> settingsPath = settingsFile;
    if (!settingsPath && dataDir) settingsPath = *dataDir / "settings.json";
    config.services.settings = leap::Settings::load(settingsPath, settingsLog);
    makeDesktopServices(config.services, dataDir, settingsLog, windowed);
    config.settleServices = !windowed;
    // A recording's seed replays its run; --seed says otherwise.
    config.seed = o.seed.value_or(scriptSeed.value_or(0));
    // Notification ids: new each windowed run, the same each headless one.
    if (windowed) config.idSeed = clockSeed();
    // A headless run without --data-dir never touches the player's saved game.
    if (dataDir) {
        config.prefsFile = *dataDir / "prefs.json";
        config.dataDir = *dataDir;
    }
    s.seed = config.seed;
    s.engine = std::make_unique<leap::Engine>(std::move(config));
    s.engine->setSceneList(s.content->sceneList(s.engine->log()));

    if (levelFromFile) {
        // The file stands in for its level's scene, so a restart replays the file, not the
        // shipped level of the same number.
        auto level = std::make_shared<const LevelData>(std::move(*levelFromFile));
        auto scenes = s.content->sceneList(s.engine->log());
        std::string name = std::to_string(level->number);
        for (auto& scene : scenes)
            if (scene.name == name)
                scene.build = [level, catalog = &s.content->catalog](leap::Scene& target) {
                    buildLevelScene(target, *level, *catalog);
                };
        s.engine->setSceneList(std::move(scenes));
        s.engine->loadSceneNow(name);
        return 0;
    }
    std::string first = o.scene.value_or(s.content->startScene());
    bool known = false;
    for (const auto& d : s.engine->sceneList()) known = known || d.name == first;
    if (!known) {
        std::cerr << "leapling: --scene \"" << first << "\" is not a scene (0A, 0B, 1 ... 60)\n";
        return 2;
    }
    if (first != "0A" && first != "0B") {
        LevelLoadResult loaded = loadLevelFile(s.content->levelFile(std::stoi(first)), s.content->catalog);
        if (!loaded.level) return reportBadLevel(loaded);
    }
    s.engine->loadSceneNow(first);
    return 0;
}

int runHeadless(const RunOptions& o) {
    Session s;
    if (int status = prepare(o, s, {}, false)) return status;
    TraceWriter trace;
    if (!trace.open(o.trace, o.traceObjects)) return traceFailed(o, trace);
    Recording recording;
    if (!recording.start(o.record, *s.engine, s.seed)) {
        std::cerr << "leapling: cannot write recording " << o.record->string() << '\n';
        return 2;
    }
    std::uint64_t limit = o.frames.value_or(kHeadlessFrameCap);
    std::uint64_t frame = 0;
    trace.follow(*s.engine);
    for (; frame < limit; ++frame) {
        s.input->apply(*s.engine, frame);
        s.engine->step();
        recording.frameDone(frame);
        if (!trace.good()) {
            s.engine->shutdown();
            return traceFailed(o, trace);
        }
        if (s.engine->quitRequested()) {
            ++frame;
            break;
        }
        if (!o.frames && runOutcome(*s.engine).ended) {
            ++frame;
            break;
        }
    }
    s.engine->shutdown();
    if (!trace.summary(summaryLine(*s.engine, frame))) return traceFailed(o, trace);
    if (!recording.stop()) {
        std::cerr << "leapling: cannot write recording " << o.record->string() << '\n';
        return 2;
    }
    return 0;
}

int runWindowed(const RunOptions& o) {
    leap::Log bootLog;
    leap::sdl::FrontendOptions fo;
    fo.assetDir = assetDir();
    fo.screenshot = o.screenshot;
    fo.frames = o.frames;
    // Settings of the desktop build: on-screen controls forced on or off, the package name.
    if (const char* touch = std::getenv("LEAPLING_TOUCH_CONTROLS")) {
        std::string_view v(touch);
        if (v == "on") {
            fo.touchControls = leap::sdl::FrontendOptions::TouchControls::On;
        } else if (v == "off") {
            fo.touchControls = leap::sdl::FrontendOptions::TouchControls::Off;
        } else if (v != "auto") {
            std::cerr << "leapling: LEAPLING_TOUCH_CONTROLS is \"" << v << "\"; it takes on, off or auto\n";
            return 2;
        }
    }
    if (const char* package = std::getenv("LEAPLING_PACKAGE_NAME"); package && *package)
        fo.packageName = package;
    auto frontend = leap::sdl::Frontend::create(fo, bootLog);
    if (!frontend) {
        std::cerr << "leapling: no window could be opened (see above); try --headless\n";
        return 2;
    }
    leap::EngineConfig config;
    config.audio = frontend->makeAudioOutput();
    config.services.platform = frontend->makePlatformBridge();
    Session s;
    if (int status = prepare(o, s, std::move(config), !o.screenshot || o.dataDir)) return status;
    // The game's ordinary diagnostic lines (level ends, advertising) would fill the terminal
    // of a player; warnings and errors still show.
    if (!o.verbose) s.engine->log().setMinimumLevel(leap::LogLevel::Warning);
    TraceWriter trace;
    if (!trace.open(o.trace, o.traceObjects)) return traceFailed(o, trace);
    Recording recording;
    if (!recording.start(o.record, *s.engine, s.seed)) {
        std::cerr << "leapling: cannot write recording " << o.record->string() << '\n';
        return 2;
    }
    std::uint64_t frames = 0;
    leap::sdl::FrameHooks hooks;
    hooks.beforeFrame = [&](std::uint64_t f) { s.input->apply(*s.engine, f); };
    trace.follow(*s.engine);
    hooks.afterFrame = [&](std::uint64_t f) {
        frames = f + 1;
        recording.frameDone(f);
        if (!trace.good()) return false;
        return !o.frames || frames < *o.frames;
    };
    int status = frontend->run(*s.engine, hooks);
    s.engine->shutdown();
    if (!trace.good()) return traceFailed(o, trace);
    if (o.trace && !trace.summary(summaryLine(*s.engine, frames))) return traceFailed(o, trace);
    if (!recording.stop()) {
        std::cerr << "leapling: cannot write recording " << o.record->string() << '\n';
        return 2;
    }
    return status;
}

}  // namespace

int prepareHeadless(const RunOptions& o, GameSession& s) { return prepare(o, s, {}, false); }

int preparePage(const RunOptions& o, GameSession& s, leap::EngineConfig config,
                const std::filesystem::path& settingsFile) {
    return prepare(o, s, std::move(config), true, settingsFile);
}

// The first request that applies wins, in the order help, check, convert, run. Checking and
// converting need the catalog alone, so no engine is created for them.
int runLeapling(const RunOptions& o) {
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    if (!o.checkLevel.empty()) {
        GameContent content(assetDir());
        return checkLevelFiles(o.checkLevel, content.catalog, std::cout);
    }
    if (!o.convertLevel.empty()) {
        GameContent content(assetDir());
        return convertLevelFile(o.convertLevel[0], o.convertLevel[1], assetDir() / "tiled", content.catalog,
                                std::cerr);
    }
    return o.headless ? runHeadless(o) : runWindowed(o);
}
