#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/InputScript.h"
#include "content/GameContent.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "platform/DrawList.h"
#include "platform/Engine.h"

// Level 1 widened by repeating its columns, loaded and played with the level-1 solution: what
// a load and a frame cost as levels grow. Both should stay nearly flat.
namespace {

// Has to stay above kSettled in BM_LevelFrames: the steady share is divided by the unsigned
// difference of the two, 1300 - 40 = 1260.
constexpr int kFrames = 1300;

// A file that cannot be opened gives an empty string, which the JSON parser then rejects with an
// exception.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loaded on the first call and kept until the process ends, so the scene builders can use the
// catalog at any later time.
const GameContent& content() {
    static const GameContent c(LEAP_ASSET_DIR);
    return c;
}

std::shared_ptr<const LevelData> wideLevel(int times) {
    nlohmann::json file = nlohmann::json::parse(readFile(content().levelFile(1)));
    // The reference matters: assigning to row changes the document itself. With times = 3 a row
    // "ab" becomes "ababab", so rows of equal length stay equal. Fields other than the tiles are
    // left as they are.
    for (auto& row : file["tiles"]) {
        std::string once = row.get<std::string>();
        std::string wide;
        for (int i = 0; i < times; ++i) wide += once;
        row = wide;
    }
    // Going back through text puts the widened level through the same checks as a level file; a
    // refusal becomes a null pointer, which the callers report as a skipped benchmark.
    LevelLoadResult loaded = parseLevel(file.dump(), "wide", content().catalog);
    if (!loaded.level) return nullptr;
    return std::make_shared<const LevelData>(std::move(*loaded.level));
}

// An engine with the scene list of a run, whose level "1" is the given level.
std::unique_ptr<leap::Engine> engineWith(const std::shared_ptr<const LevelData>& level) {
    // The engine comes first because the scene list needs its log. The builder captures the shared
    // pointer by value, which keeps the level alive as long as the scene list holds the builder.
    auto engine = std::make_unique<leap::Engine>();
    auto scenes = content().sceneList(engine->log());
    for (auto& scene : scenes)
        if (scene.name == "1")
            scene.build = [level](leap::Scene& target) {
                buildLevelScene(target, *level, content().catalog);
            };
    engine->setSceneList(std::move(scenes));
    return engine;
}

std::vector<InputEvent> solution() {
    auto script = loadInputScript(std::filesystem::path(LEAP_BENCH_TEST_DIR) / "solutions/1.txt");
    auto* events = std::get_if<std::vector<InputEvent>>(&script);
    // A script that does not load gives no events, and the level is then played without input.
    return events ? *events : std::vector<InputEvent>{};
}

void BM_LevelLoad(benchmark::State& state) {
    auto level = wideLevel(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the widened level does not load");
    for (auto _ : state) {
        // Building the engine and tearing it down happen with the timer paused, so the
        // loadSceneNow call is what gets measured.
        state.PauseTiming();
        auto engine = engineWith(level);
        state.ResumeTiming();
        engine->loadSceneNow("1");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["columns"] = level->width();
}
BENCHMARK(BM_LevelLoad)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// The first 1,300 frames of play; the "frame" counter is the cost of one frame, in seconds.
// Where it goes: "first" is frame 0, "settle" a frame of 1-39 (far enemies' bodies are awake
// until the physics puts them to sleep), "steady" a frame of the rest.
void BM_LevelFrames(benchmark::State& state) {
    auto level = wideLevel(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the widened level does not load");
    const std::vector<InputEvent> events = solution();
    constexpr std::uint64_t kSettled = 40;
    using Clock = std::chrono::steady_clock;
    std::size_t objects = 0;
    std::size_t bodies = 0;
    // The braces matter: a duration declared without them starts with an indeterminate value. The
    // sums run over all iterations.
    Clock::duration first{}, settle{}, steady{};
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = engineWith(level);
        engine->loadSceneNow("1");
        // Made anew for each run, so the script starts again from its first event.
        InputPlayer input(events);
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        for (std::uint64_t frame = 0; frame < kFrames; ++frame) {
            // Input goes in before the step, so the frame's events are there when it runs.
            input.apply(*engine, frame);
            engine->step();
            // The clock is read after frames 0, 39 and 1299, which splits the run into 1, 39 and
            // 1260 frames, the same numbers perFrame divides by below.
            if (frame == 0 || frame + 1 == kSettled || frame + 1 == kFrames) {
                const Clock::time_point now = Clock::now();
                (frame == 0 ? first : frame < kSettled ? settle : steady) += now - start;
                start = now;
            }
        }
        state.PauseTiming();
        // Read before the reset, since the engine is gone afterwards.
        objects = engine->scene().objectCount();
        bodies = engine->physics().bodyCount();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["b2Bodies"] = static_cast<double>(bodies);
    // The rate is frames per second and the inversion turns it into seconds per frame: 13,000
    // frames in 13 s give 0.001. It rests on the benchmark's own timer, while the three shares
    // below come from steady_clock.
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    const auto perFrame = [&](Clock::duration total, std::uint64_t frames) {
        const double runs = static_cast<double>(state.iterations());
        return std::chrono::duration<double>(total).count() / (runs * static_cast<double>(frames));
    };
    state.counters["first"] = perFrame(first, 1);
    state.counters["settle"] = perFrame(settle, kSettled - 1);
    state.counters["steady"] = perFrame(steady, kFrames - kSettled);
}
BENCHMARK(BM_LevelFrames)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// What a windowed frame collects to draw, some way into the level.
void BM_LevelDrawList(benchmark::State& state) {
    auto level = wideLevel(static_cast<int>(state.range(0)));
    if (!level) return state.SkipWithError("the widened level does not load");
    auto engine = engineWith(level);
    engine->loadSceneNow("1");
    InputPlayer input(solution());
    for (std::uint64_t frame = 0; frame < 600; ++frame) {
        input.apply(*engine, frame);
        engine->step();
    }
    std::size_t sprites = 0;
    // The engine is not stepped in this loop, so each pass collects from the same moment of play.
    for (auto _ : state) {
        leap::DrawList list = leap::DrawList::collect(*engine);
        sprites = list.sprites.size();
        // Keeps the compiler from dropping a list whose contents are otherwise barely used.
        benchmark::DoNotOptimize(list);
    }
    state.counters["sprites"] = static_cast<double>(sprites);
}
BENCHMARK(BM_LevelDrawList)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// Level 1 with one spot crowded up to the checker's limits: a cell holding as many objects of
// one kind as a cell may, in a square of 4 x 4 cells holding as many as a square may, in the
// first view, so all are awake. Timed from the end of the ready phase, the player standing.
// The kinds are those whose crowds cost the physics the most, and the coin, whose pile once
// brought the load down.
constexpr const char* kCrowdKinds[] = {"RotatingFireStick", "Fishy",          "Birdy", "Snail",
                                       "Monster",           "CollectableCoin"};

std::shared_ptr<const LevelData> crowdedLevel(const std::string& type) {
    nlohmann::json file = nlohmann::json::parse(readFile(content().levelFile(1)));
    nlohmann::json& objects = file["objects"];
    if (!objects.is_array()) objects = nlohmann::json::array();
    constexpr int kSide = LevelLimits::kCrowdSide;
    int placed = 0;
    for (int cell = 0; cell < kSide * kSide; ++cell) {
        const int here =
            std::min(LevelLimits::kMaxObjectsPerCell, LevelLimits::kMaxObjectsPerSquare - placed);
        for (int i = 0; i < here; ++i, ++placed)
            objects.push_back({{"type", type}, {"x", 12.5 + cell % kSide}, {"y", 2.5 + cell / kSide}});
    }
    LevelLoadResult loaded = parseLevel(file.dump(), "crowded", content().catalog);
    if (!loaded.level) return nullptr;
    return std::make_shared<const LevelData>(std::move(*loaded.level));
}

void BM_CrowdedFrames(benchmark::State& state) {
    const std::string type = kCrowdKinds[state.range(0)];
    state.SetLabel(type);
    auto level = crowdedLevel(type);
    if (!level) return state.SkipWithError("the crowded level does not load");
    constexpr int kReady = 120;  // frames of the ready phase, the world held still
    constexpr int kTimed = 250;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = engineWith(level);
        engine->loadSceneNow("1");
        for (int frame = 0; frame < kReady; ++frame) engine->step();
        state.ResumeTiming();
        for (int frame = 0; frame < kTimed; ++frame) engine->step();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTimed,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdedFrames)->DenseRange(0, std::size(kCrowdKinds) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
