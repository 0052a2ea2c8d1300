// Searches for an input script that wins a level, or wins it with every coin (three stars),
// by playing the deterministic headless game.
//
//   leapling-solver (--scene N | --level-file PATH) [--stars] [--out FILE] [--beam W]
//                   [--step FRAMES] [--budget SECONDS] [--seed N] [--from SCRIPT]
//                   [--partial FILE]
//
// A beam search over held keys, changed every --step frames (in water, and swim strokes). Each
// candidate is a live copy of the game: a forked process paused where its keys brought it, so
// a step of the search costs only the frames it plays, never a replay from the start.
// Candidates are told apart by where the player stands and how it moves; the furthest (and,
// for stars, the richest) go on.
// --from plays a script first and searches on from where it ends (a level solved in pieces);
// --partial writes the best candidate's script when no win is found, to look at or go on from.
// Exit status: 0 with the script written, 1 when none was found within the budget, 2 for a
// bad command line or level.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Runner.h"
#include "content/report/RunReport.h"
#include "items/CollectableCoin.h"
#include "level/LevelManager.h"
#include "platform/TextFile.h"
#include "player/PlayerController.h"

namespace fs = std::filesystem;

namespace {

// Keys a candidate holds, as bits.
enum KeyBit : std::uint8_t { kRight = 1, kLeft = 2, kUp = 4, kSpace = 8 };
constexpr std::array<std::pair<KeyBit, leap::Key>, 4> kKeys{
    {{kRight, leap::Key::Right}, {kLeft, leap::Key::Left}, {kUp, leap::Key::Up}, {kSpace, leap::Key::Space}}};

struct Report {
    std::int64_t id = 0;
    std::uint64_t frame = 0;
    float x = 0, y = 0, vx = 0;
    std::int32_t alive = 1;
    std::int32_t won = 0;
    std::int32_t stars = 0;
    std::int32_t coins = 0;
    std::int32_t coinsInLevel = 0;
    std::int32_t grounded = 0;
    std::int32_t power = 0;
    std::int32_t water = 0;
    float coinDistance = -1;  // to the nearest coin still there, -1 for none
};

struct Command {
    enum Kind : std::int32_t { Expand = 1, Quit = 2 } kind = Quit;
    std::int64_t child = 0;
    std::uint8_t keys = 0;
    std::uint8_t strokes = 0;
    std::uint32_t frames = 0;
};

// A swim stroke is a press of the up key, so it must be let go before the next: a step's
// strokes start at its first frame and halfway through, each held this many frames.
constexpr int kStrokeFrames = 3;
std::uint32_t strokeStart(int stroke, std::uint32_t step) {
    return static_cast<std::uint32_t>(stroke) * step / 2;
}
bool strokeHeld(std::uint8_t strokes, std::uint32_t frame, std::uint32_t step) {
    for (int s = 0; s < strokes; ++s)
        if (frame >= strokeStart(s, step) && frame < strokeStart(s, step) + std::uint32_t{kStrokeFrames})
            return true;
    return false;
}

static_assert(sizeof(Report) < PIPE_BUF, "reports must reach the pipe whole");
constexpr unsigned kIdleSeconds = 600;

struct Options {
    RunOptions run;
    bool stars = false;
    std::optional<fs::path> out;
    std::optional<fs::path> partial;
    int beam = 48;
    int step = 10;
    double budget = 300;
    bool shoot = false;
};

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// One candidate: the game stepped to where its keys brought it.
class Candidate {
public:
    Candidate(GameSession& game, const fs::path& dir, int results, std::uint64_t frame)
        : m_game(game), m_dir(dir), m_results(results), m_frame(frame) {}

    // Reports, then serves commands until told to quit; an expansion forks a copy that plays
    // on and serves in its turn. Never returns.
    [[noreturn]] void serve(std::int64_t id) {
        for (;;) {
            const fs::path fifo = m_dir / std::to_string(id);
            ::mkfifo(fifo.c_str(), 0600);
            Report r = report(id);
            if (!writeAll(m_results, &r, sizeof r)) ::_exit(0);
            // A candidate nobody comes back to (the search was killed) ends by itself.
            ::alarm(kIdleSeconds);
            const int commands = ::open(fifo.c_str(), O_RDONLY);
            ::alarm(0);
            ::unlink(fifo.c_str());
            if (commands < 0) ::_exit(0);
            Command c;
            for (;;) {
                if (!readAll(commands, &c, sizeof c) || c.kind != Command::Expand) ::_exit(0);
                const pid_t pid = ::fork();
                if (pid == 0) break;
            }
            ::close(commands);
            id = c.child;
            play(c.keys, c.strokes, c.frames);
        }
    }

private:
    void play(std::uint8_t keys, std::uint8_t strokes, std::uint32_t frames) {
        leap::Engine& engine = *m_game.engine;
        for (const auto& [bit, key] : kKeys) engine.input().setKey(key, (keys & bit) != 0);
        for (std::uint32_t f = 0; f < frames && !over(); ++f) {
            if (strokes > 0) engine.input().setKey(leap::Key::Up, strokeHeld(strokes, f, frames));
            step();
        }
        if (strokes > 0) engine.input().setKey(leap::Key::Up, false);
        // A won level plays out to its panel, where its stars are paid.
        while (won() && !runOutcome(engine).ended && m_frame < 60000) step();
    }

    void step() {
        m_game.engine->step();
        ++m_frame;
    }

    LevelManager* level() const { return m_game.engine->scene().findObjectOfType<LevelManager>(); }
    bool won() const {
        const LevelManager* lm = level();
        return lm && (lm->gameState == GameStates::Winning || lm->gameState == GameStates::WonScreen);
    }
    bool dead() const {
        const LevelManager* lm = level();
        return !lm || lm->gameState == GameStates::Dying;
    }
    bool over() const { return won() || dead(); }

    Report report(std::int64_t id) const {
        Report r;
        r.id = id;
        r.frame = m_frame;
        r.alive = dead() ? 0 : 1;
        r.won = won() ? 1 : 0;
        if (const LevelManager* lm = level()) {
            r.coins = lm->coinsObtainedThisLevel;
            r.coinsInLevel = lm->coinsThisLevel;
            r.stars = lm->starsEarned;
            r.water = lm->isWater ? 1 : 0;
        }
        if (const auto* pc = m_game.engine->scene().findObjectOfType<PlayerController>()) {
            const leap::Vec3 p = pc->gameObject().position();
            r.x = p.x;
            r.y = p.y;
            r.vx = pc->playerVelocity.x;
            r.grounded = pc->isGrounded ? 1 : 0;
            r.power = static_cast<std::int32_t>(pc->playerState);
            if (pc->isDying) r.alive = 0;
            // Only the water search heads for coins; a land level's candidates skip the walk.
            if (r.water)
                m_game.engine->scene().forEachOfType<CollectableCoin>([&](const CollectableCoin& coin) {
                    const leap::Vec3 c = coin.gameObject().position();
                    const float d = std::hypot(c.x - p.x, c.y - p.y);
                    if (r.coinDistance < 0 || d < r.coinDistance) r.coinDistance = d;
                });
        }
        return r;
    }

    GameSession& m_game;
    fs::path m_dir;
    int m_results;
    std::uint64_t m_frame = 0;
};

// The search, in the first process: it holds no game, only the tree of what was tried.
class Search {
public:
    Search(const Options& o, const fs::path& dir, int results) : m_o(o), m_dir(dir), m_results(results) {}

    // The winning candidate's id, or -1.
    std::int64_t run(const Report& first) {
        m_water = first.water != 0;
        if (m_water) {
            // Holding up swims one stroke only: in water the moves are strokes at a few
            // rhythms (none, one or two a step) while drifting, going right or going left.
            // Each stroke is let go for a frame at least before the next one.
            const int most = m_o.step >= 2 * (kStrokeFrames + 1) ? 2 : m_o.step >= kStrokeFrames + 1 ? 1 : 0;
            for (std::uint8_t strokes = 0; strokes <= most; ++strokes)
                for (std::uint8_t keys : std::array<std::uint8_t, 3>{0, kRight, kLeft})
                    m_actions.push_back({keys, strokes});
        } else {
            for (int keys : {0, kRight | 0, kRight | kUp, kUp | 0, kLeft | 0, kLeft | kUp})
                m_actions.push_back({static_cast<std::uint8_t>(keys), 0});
        }
        if (m_o.shoot) m_actions.push_back({static_cast<std::uint8_t>(kRight | kSpace), 0});
        m_nodes[first.id] = {-1, 0, 0, 0};
        std::vector<Report> beam{first};
        const auto start = std::chrono::steady_clock::now();
        while (!beam.empty()) {
            const double spent =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (spent > m_o.budget) break;
            std::vector<Report> next;
            std::size_t asked = 0;
            for (const Report& parent : beam) {
                const int commands = ::open((m_dir / std::to_string(parent.id)).c_str(), O_WRONLY);
                if (commands < 0) continue;
                for (const Move& move : m_actions) {
                    const std::int64_t child = m_nextId++;
                    m_nodes[child] = {parent.id, move.keys, move.strokes, parent.frame};
                    Command c{Command::Expand, child, move.keys, move.strokes,
                              static_cast<std::uint32_t>(m_o.step)};
                    if (writeAll(commands, &c, sizeof c)) ++asked;
                }
                ::close(commands);  // the parent quits once its copies are made
            }
            for (std::size_t i = 0; i < asked; ++i) {
                Report r;
                if (!readAll(m_results, &r, sizeof r)) return -1;
                next.push_back(r);
            }
            ++m_depth;
            std::vector<Report> kept = choose(next);
            for (const Report& r : next) {
                const bool wins = r.won && (!m_o.stars || r.stars >= 3);
                if (wins && (m_found < 0 || r.frame < m_foundFrame)) {
                    m_found = r.id;
                    m_foundFrame = r.frame;
                    m_foundStars = r.stars;
                }
            }
            // Losers and won levels without the stars asked for go no further.
            for (const Report& r : next)
                if (std::find_if(kept.begin(), kept.end(), [&](const Report& k) { return k.id == r.id; }) ==
                    kept.end())
                    quit(r.id);
            if (m_found >= 0) {
                for (const Report& r : kept) quit(r.id);
                return m_found;
            }
            beam = std::move(kept);
            m_best = beam.empty() ? m_best : beam.front();
        }
        for (const Report& r : beam) quit(r.id);
        return -1;
    }

    // Key changes from the first frame to the candidate's, as input script lines.
    std::string script(std::int64_t id, std::uint8_t heldAtStart) const {
        std::vector<const Node*> segments;
        for (std::int64_t n = id; n >= 0 && m_nodes.at(n).parent >= 0; n = m_nodes.at(n).parent)
            segments.push_back(&m_nodes.at(n));
        std::reverse(segments.begin(), segments.end());
        std::string text;
        auto line = [&](std::uint64_t frame, bool down, leap::Key key) {
            text += std::to_string(frame) + (down ? " down " : " up ") + scriptKeyName(key) + "\n";
        };
        std::uint8_t held = heldAtStart;
        const auto step = static_cast<std::uint32_t>(m_o.step);
        for (const Node* n : segments) {
            for (const auto& [bit, key] : kKeys)
                if ((held & bit) != (n->keys & bit)) line(n->frame, (n->keys & bit) != 0, key);
            held = n->keys;
            for (int s = 0; s < n->strokes; ++s) {
                line(n->frame + strokeStart(s, step), true, leap::Key::Up);
                line(n->frame + strokeStart(s, step) + kStrokeFrames, false, leap::Key::Up);
            }
        }
        return text;
    }

    std::uint64_t foundFrame() const { return m_foundFrame; }
    int foundStars() const { return m_foundStars; }
    int depth() const { return m_depth; }
    std::int64_t tried() const { return m_nextId - 1; }
    const Report& best() const { return m_best; }

private:
    struct Node {
        std::int64_t parent;
        std::uint8_t keys;
        std::uint8_t strokes;
        std::uint64_t frame;  // where its keys start
    };
    struct Move {
        std::uint8_t keys;
        std::uint8_t strokes;
    };

    double score(const Report& r) const {
        const double coins = m_o.stars ? r.coins * 8.0 : r.coins * 0.5;
        // A swimmer reaches a coin off the straight line by heading for it.
        const double toCoin = m_water && m_o.stars && r.coinDistance >= 0 ? 2.0 * r.coinDistance : 0.0;
        return r.x + coins - toCoin + (r.power > 1 ? 2.0 : 0.0);
    }

    // The living candidates, one per place and motion, best first, at most the beam's width.
    std::vector<Report> choose(const std::vector<Report>& reports) const {
        std::map<std::array<int, 6>, Report> byPlace;
        for (const Report& r : reports) {
            if (!r.alive || r.won) continue;
            const std::array<int, 6> place{static_cast<int>(std::floor(r.x * 2)),
                                           static_cast<int>(std::floor(r.y * 2)),
                                           (r.vx > 0.5f) - (r.vx < -0.5f),
                                           r.grounded,
                                           r.power,
                                           m_o.stars ? r.coins : 0};
            auto [it, added] = byPlace.try_emplace(place, r);
            if (!added && score(r) > score(it->second)) it->second = r;
        }
        std::vector<Report> ranked;
        for (auto& [place, r] : byPlace) ranked.push_back(r);
        std::sort(ranked.begin(), ranked.end(), [&](const Report& a, const Report& b) {
            return score(a) != score(b) ? score(a) > score(b) : a.id < b.id;
        });
        const auto width = static_cast<std::size_t>(m_o.beam);
        if (!m_water || ranked.size() <= width) {
            if (ranked.size() > width) ranked.resize(width);
            return ranked;
        }
        // A swimmer can go high or low, and waits for a gate to open: the best few of every
        // region of the level go on first, so a route above or behind the front is not lost
        // to many copies of the one in front.
        const std::size_t perRegion = std::max<std::size_t>(1, width / 8);
        std::map<std::pair<int, int>, std::size_t> inRegion;
        std::vector<Report> kept;
        std::vector<Report> rest;
        for (const Report& r : ranked) {
            const std::pair<int, int> region{static_cast<int>(std::floor(r.x / 2)),
                                             static_cast<int>(std::floor(r.y / 2))};
            (kept.size() < width && inRegion[region]++ < perRegion ? kept : rest).push_back(r);
        }
        for (const Report& r : rest)
            if (kept.size() < width) kept.push_back(r);
        std::stable_sort(kept.begin(), kept.end(), [&](const Report& a, const Report& b) {
            return score(a) != score(b) ? score(a) > score(b) : a.id < b.id;
        });
        return kept;
    }

    void quit(std::int64_t id) const {
        // Opening the candidate's pipe and closing it unread tells it to go.
        const int fd = ::open((m_dir / std::to_string(id)).c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
    }

    const Options& m_o;
    fs::path m_dir;
    int m_results;
    std::vector<Move> m_actions;
    bool m_water = false;
    std::map<std::int64_t, Node> m_nodes;
    std::int64_t m_nextId = 1;
    std::int64_t m_found = -1;
    std::uint64_t m_foundFrame = 0;
    int m_foundStars = 0;
    int m_depth = 0;
    Report m_best;
};

const char* kUsage =
    "usage: leapling-solver (--scene N | --level-file PATH) [--stars] [--shoot] [--out FILE]\n"
    "                       [--beam W] [--step FRAMES] [--budget SECONDS] [--seed N]\n"
    "                       [--from SCRIPT] [--partial FILE]\n";

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    o.run.headless = true;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        auto number = [&](double lo, double hi) -> std::optional<double> {
            const auto v = value();
            if (!v) return std::nullopt;
            char* end = nullptr;
            const double d = std::strtod(v->c_str(), &end);
            if (end == v->c_str() || *end || !(d >= lo && d <= hi)) return std::nullopt;
            return d;
        };
        if (flag == "--scene") {
            auto v = value();
            if (!v) return std::nullopt;
            o.run.scene = *v;
        } else if (flag == "--level-file") {
            auto v = value();
            if (!v) return std::nullopt;
            o.run.levelFile = *v;
        } else if (flag == "--out") {
            auto v = value();
            if (!v) return std::nullopt;
            o.out = *v;
        } else if (flag == "--from") {
            auto v = value();
            if (!v) return std::nullopt;
            o.run.input = *v;
        } else if (flag == "--partial") {
            auto v = value();
            if (!v) return std::nullopt;
            o.partial = *v;
        } else if (flag == "--stars") {
            o.stars = true;
        } else if (flag == "--shoot") {
            o.shoot = true;
        } else if (flag == "--beam") {
            auto v = number(1, 4096);
            if (!v) return std::nullopt;
            o.beam = static_cast<int>(*v);
        } else if (flag == "--step") {
            auto v = number(1, 500);
            if (!v) return std::nullopt;
            o.step = static_cast<int>(*v);
        } else if (flag == "--budget") {
            auto v = number(0.1, 86400);
            if (!v) return std::nullopt;
            o.budget = *v;
        } else if (flag == "--seed") {
            auto v = number(0, 4294967295.0);
            if (!v) return std::nullopt;
            o.run.seed = static_cast<std::uint64_t>(*v);
        } else {
            return std::nullopt;
        }
    }
    if (o.run.scene.has_value() == o.run.levelFile.has_value()) return std::nullopt;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    GameSession game;
    if (int status = prepareHeadless(options->run, game)) return status;
    game.engine->log().setSink([](leap::LogLevel, std::string_view) {});

    // --from: the script's frames are played first; the search goes on from there.
    std::uint64_t played = 0;
    std::uint8_t held = 0;
    std::string prefix;
    if (options->run.input && game.input) {
        for (; played <= game.input->lastFrame(); ++played) {
            game.input->apply(*game.engine, played);
            game.engine->step();
        }
        for (const auto& [bit, key] : kKeys)
            if (game.engine->input().getKey(key)) held |= bit;
        std::ifstream in(*options->run.input, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') prefix += line + "\n";
    }

    std::error_code ec;
    const fs::path dir = fs::temp_directory_path() / ("leapling-solver-" + std::to_string(::getpid()));
    fs::create_directories(dir, ec);
    int results[2];
    if (ec || ::pipe(results) != 0) {
        std::cerr << "leapling-solver: cannot set up its work folder " << dir.string() << '\n';
        return 2;
    }
    // Candidates outlive the candidates that made them; this process reaps them all.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    ::signal(SIGCHLD, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);

    const pid_t first = ::fork();
    if (first == 0) {
        ::close(results[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        Candidate(game, dir, results[1], played).serve(0);
    }
    ::close(results[1]);
    Report start;
    if (first < 0 || !readAll(results[0], &start, sizeof start)) {
        std::cerr << "leapling-solver: the game did not start\n";
        return 2;
    }
    Search search(*options, dir, results[0]);
    const std::int64_t found = search.run(start);
    fs::remove_all(dir, ec);

    const std::string what = options->stars ? "win with every coin" : "win";
    if (found < 0) {
        const Report& best = search.best();
        std::cerr << "leapling-solver: found no " << what << " within the budget (" << search.tried()
                  << " tries, " << search.depth() * options->step << " frames deep; furthest x " << best.x
                  << ", coins " << best.coins << " of " << best.coinsInLevel << ")\n";
        if (options->partial) {
            std::ostringstream partial;
            partial << "# the best try, " << best.coins << " coins at x " << best.x
                    << ", by leapling-solver\n"
                    << prefix << search.script(best.id, held);
            if (std::string why; !leap::TextFile::write(*options->partial, partial.str(), why)) {
                std::cerr << "leapling-solver: cannot write " << options->partial->string() << " (" << why
                          << ")\n";
                return 2;
            }
        }
        return 1;
    }
    std::string text = "# " + what + ", " + std::to_string(search.foundStars()) +
                       " stars, found by leapling-solver\n" + prefix + search.script(found, held);
    if (options->out) {
        if (std::string why; !leap::TextFile::write(*options->out, text, why)) {
            std::cerr << "leapling-solver: cannot write " << options->out->string() << " (" << why << ")\n";
            return 2;
        }
    } else {
        std::cout << text;
    }
    std::cerr << "leapling-solver: " << what << " at frame " << search.foundFrame() << " after "
              << search.tried() << " tries\n";
    return 0;
}
