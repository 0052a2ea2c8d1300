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
// --from plays a script to its last line and searches on from the next frame (a level solved
// in pieces); --partial writes the best candidate's script when no win is found, closed by a
// line at the frame it reached, to look at or go on from.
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
#include "enemies/boss/Boss.h"
#include "items/CollectableCoin.h"
#include "items/RewardBox.h"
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
    float coinDistance = -1;     // to the next coin to take (below), -1 for none
    float coinX = 0;             // where that coin is
    std::int32_t coinsLeft = 0;  // coins still to be had: loose coins and knocks left in boxes
    std::int32_t bossIn = 0;     // the boss has come in
    std::int32_t bossHits = 0;   // the points it has lost
    float bossDistance = 0;      // from the player to the spot just above the boss's top
    float bossRight = 0;         // the right end of the boss's walk
};

struct Command {
    enum Kind : std::int32_t { Expand = 1, Quit = 2 } kind = Quit;
    std::int64_t child = 0;
    std::uint8_t keys = 0;
    std::uint8_t strokes = 0;
    std::uint32_t frames = 0;
};

// What a candidate does for a step: the keys it holds and its swim strokes.
struct Move {
    std::uint8_t keys;
    std::uint8_t strokes;
};

// Each copy of a copy costs the kernel more to fork (its memory map's history grows with every
// generation), so a candidate this many copies deep is made afresh: the first process forks
// once more and plays the candidate's moves again, which the game's determinism makes the same.
constexpr int kFreshAfter = 8;

// Asks the first process for such a copy; `moves` moves of `frames` frames each follow it.
struct Replay {
    std::int64_t child = 0;
    std::uint32_t moves = 0;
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

std::optional<leap::Key> heldKey(std::uint8_t keys) {
    for (const auto& [bit, key] : kKeys)
        if (keys & bit) return key;
    return std::nullopt;
}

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

LevelManager* levelOf(leap::Engine& engine) {
    return engine.scene().findObjectOfType<LevelManager>();
}
bool isWon(leap::Engine& engine) {
    const LevelManager* lm = levelOf(engine);
    return lm && (lm->gameState == GameStates::Winning || lm->gameState == GameStates::WonScreen);
}
bool isLost(leap::Engine& engine) {
    const LevelManager* lm = levelOf(engine);
    return !lm || lm->gameState == GameStates::Dying;
}

// One candidate: the game stepped to where its keys brought it.
class Candidate {
public:
    Candidate(GameSession& game, const fs::path& dir, int results, std::uint64_t frame, bool stars)
        : m_game(game), m_dir(dir), m_results(results), m_frame(frame), m_stars(stars) {}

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
            std::vector<Command> asked;
            for (Command c; readAll(commands, &c, sizeof c) && c.kind == Command::Expand;) asked.push_back(c);
            ::close(commands);
            if (asked.empty()) ::_exit(0);
            // This process goes on as the last of its copies: one fork fewer.
            Command c = asked.back();
            for (std::size_t i = 0; i + 1 < asked.size(); ++i)
                if (::fork() == 0) {
                    c = asked[i];
                    break;
                }
            id = c.child;
            play(c.keys, c.strokes, c.frames);
        }
    }

    // The first process: on each request, forks a copy that plays the moves asked for from
    // here and serves as that candidate. Never returns.
    [[noreturn]] void serveCopies(int requests) {
        for (;;) {
            Replay r;
            if (!readAll(requests, &r, sizeof r)) ::_exit(0);
            std::vector<Move> moves(r.moves);
            if (r.moves > 0 && !readAll(requests, moves.data(), moves.size() * sizeof(Move))) ::_exit(0);
            if (::fork() != 0) continue;
            ::close(requests);
            for (const Move& m : moves) play(m.keys, m.strokes, r.frames);
            serve(r.child);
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

    LevelManager* level() const { return levelOf(*m_game.engine); }
    bool won() const { return isWon(*m_game.engine); }
    bool dead() const { return isLost(*m_game.engine); }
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
            // Only a search for every coin looks at them; a plain win skips the walk.
            if (m_stars) countCoins(r, p);
            if (const Boss* boss = m_game.engine->scene().findObjectOfType<Boss>(); boss && boss->appeared)
                reportBoss(r, *boss, p);
        }
        return r;
    }

    // A fight is progress by the points taken, and by standing where the next stomp comes from;
    // while the boss is harmless after a hit, by keeping out of its box, which hurts again the
    // moment the window ends.
    static void reportBoss(Report& r, const Boss& boss, leap::Vec3 p) {
        r.bossIn = 1;
        r.bossHits = static_cast<std::int32_t>(boss.maxHP - boss.currentHP);
        r.bossRight = boss.rightmost ? boss.rightmost->position().x : p.x;
        const leap::Vec3 at = boss.holder().position();
        float top = at.y, half = 1.0f;
        if (boss.parentBoxCol) {
            top += boss.parentBoxCol->offset().y + boss.parentBoxCol->size().y / 2.0f;
            half = boss.parentBoxCol->size().x / 2.0f;
        }
        if (boss.HarmlessTimeLeft > 0.0f)
            r.bossDistance = kClearWorth * std::max(0.0f, half + kClearance - std::abs(p.x - at.x));
        else
            r.bossDistance = std::hypot(p.x - at.x, p.y - (top + kPlayerAboveTop));
    }
    static constexpr float kPlayerAboveTop = 2.0f;
    static constexpr float kClearance = 1.0f;
    static constexpr float kClearWorth = 3.0f;

    // The coins still to be had: loose coins, and coin boxes (hidden ones too) that a knock
    // from below pays; a box whose time ran out pays once more. The next to take is the one
    // furthest left, the first that the view's left edge would switch off; of a column, the
    // nearest.
    void countCoins(Report& r, leap::Vec3 p) const {
        float nextColumn = 0;
        auto near = [&](leap::Vec3 c) {
            const float d = std::hypot(c.x - p.x, c.y - p.y);
            const float column = std::floor(c.x);
            if (r.coinDistance < 0 || column < nextColumn || (column == nextColumn && d < r.coinDistance)) {
                r.coinDistance = d;
                r.coinX = c.x;
                nextColumn = column;
            }
        };
        const leap::Scene& scene = m_game.engine->scene();
        scene.forEachOfType<CollectableCoin>([&](const CollectableCoin& coin) {
            ++r.coinsLeft;
            near(coin.gameObject().position());
        });
        scene.forEachOfType<RewardBox>([&](const RewardBox& box) {
            if (box.rewardtype != RewardBox::RewardType::Coin || box.expired || box.knocksLeft <= 0) return;
            r.coinsLeft += box.expiryRunning && box.secondsFromExpiry <= 0 ? 1 : box.knocksLeft;
            near(box.gameObject().position());
        });
    }

    GameSession& m_game;
    fs::path m_dir;
    int m_results;
    std::uint64_t m_frame = 0;
    bool m_stars = false;
};

// The search, in the first process: it holds no game, only the tree of what was tried.
class Search {
public:
    Search(const Options& o, const fs::path& dir, int results, int copies)
        : m_o(o), m_dir(dir), m_results(results), m_copies(copies) {}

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
        m_nodes[first.id] = {-1, 0, 0, 0, 0};
        m_best = first;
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
                const int generation = m_nodes.at(parent.id).generation + 1;
                for (const Move& move : m_actions) {
                    const std::int64_t child = m_nextId++;
                    m_nodes[child] = {parent.id, move.keys, move.strokes, parent.frame, generation};
                    Command c{Command::Expand, child, move.keys, move.strokes,
                              static_cast<std::uint32_t>(m_o.step)};
                    if (writeAll(commands, &c, sizeof c)) ++asked;
                }
                ::close(commands);  // the parent goes on as its last copy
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
                if (wins &&
                    (m_found < 0 || r.frame < m_foundFrame || (r.frame == m_foundFrame && r.id < m_found))) {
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
            if (!refresh(beam)) return -1;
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

    // The keys the candidate holds at its end.
    std::uint8_t keysAtEnd(std::int64_t id, std::uint8_t heldAtStart) const {
        const Node& n = m_nodes.at(id);
        return n.parent >= 0 ? n.keys : heldAtStart;
    }

    std::uint64_t foundFrame() const { return m_foundFrame; }
    int foundStars() const { return m_foundStars; }
    int depth() const { return m_depth; }
    std::int64_t tried() const { return m_nextId - 1; }
    const Report& best() const { return m_best; }

private:
    static constexpr double kCoinWorth = 16;  // in cells of progress, with --stars
    static constexpr double kPastCoin = 3;    // cells past the next coin that still count
    static constexpr double kHitWorth = 40;   // a point taken off the boss, in cells
    static constexpr double kBossPull = 12;   // the most the way to the boss counts

    struct Node {
        std::int64_t parent;
        std::uint8_t keys;
        std::uint8_t strokes;
        std::uint64_t frame;  // where its keys start
        int generation;       // copies of copies since the first process
    };

    // Candidates copied too many times over are made afresh, under new ids; false when the
    // first process is gone.
    bool refresh(std::vector<Report>& beam) {
        std::map<std::int64_t, std::size_t> asked;  // new id -> place in the beam
        for (std::size_t i = 0; i < beam.size(); ++i) {
            const Node& node = m_nodes.at(beam[i].id);
            if (node.generation < kFreshAfter) continue;
            std::vector<Move> moves;
            for (std::int64_t n = beam[i].id; m_nodes.at(n).parent >= 0; n = m_nodes.at(n).parent)
                moves.push_back({m_nodes.at(n).keys, m_nodes.at(n).strokes});
            std::reverse(moves.begin(), moves.end());
            const std::int64_t fresh = m_nextId++;
            Node copy = node;
            copy.generation = 0;
            m_nodes[fresh] = copy;
            const Replay r{fresh, static_cast<std::uint32_t>(moves.size()),
                           static_cast<std::uint32_t>(m_o.step)};
            if (!writeAll(m_copies, &r, sizeof r) ||
                !writeAll(m_copies, moves.data(), moves.size() * sizeof(Move)))
                return false;
            quit(beam[i].id);
            asked[fresh] = i;
        }
        for (std::size_t k = 0; k < asked.size(); ++k) {
            Report r;
            if (!readAll(m_results, &r, sizeof r) || !asked.count(r.id)) return false;
            beam[asked[r.id]] = r;
        }
        return true;
    }

    double score(const Report& r) const {
        const double coins = m_o.stars ? r.coins * kCoinWorth : r.coins * 0.5;
        // A coin off the straight line, a box to knock or a coin a spring reaches is found by
        // heading for it, a swimmer (who goes any way alike) from further. The pull is
        // bounded, so that taking a coin always pays more than the way to the next one costs.
        // With every coin asked for, going on past the next coin is no progress.
        double toCoin = 0;
        double progress = r.x;
        if (m_o.stars && r.coinDistance >= 0) {
            toCoin = std::min<double>((m_water ? 2.0 : 1.0) * r.coinDistance, kCoinWorth - 2);
            progress = std::min<double>(r.x, r.coinX + kPastCoin);
        }
        // In the fight the arena is all there is: points taken, and being near the next one,
        // counted from beyond the arena, so that bringing the boss in is progress too.
        if (r.bossIn)
            progress = r.bossRight + kBossPull + r.bossHits * kHitWorth -
                       std::min<double>(r.bossDistance, kBossPull);
        return progress + coins - toCoin + (r.power > 1 ? 2.0 : 0.0);
    }

    // With every coin asked for, a candidate that let one go (left behind, or a box's time
    // run out) can no longer win.
    bool lostCoins(const Report& r) const { return m_o.stars && r.coins + r.coinsLeft < r.coinsInLevel; }

    // The living candidates, one per place and motion, best first, at most the beam's width.
    std::vector<Report> choose(const std::vector<Report>& reports) const {
        std::map<std::array<int, 7>, Report> byPlace;
        for (const Report& r : reports) {
            if (!r.alive || r.won || lostCoins(r)) continue;
            const std::array<int, 7> place{static_cast<int>(std::floor(r.x * 2)),
                                           static_cast<int>(std::floor(r.y * 2)),
                                           (r.vx > 0.5f) - (r.vx < -0.5f),
                                           r.grounded,
                                           r.power,
                                           m_o.stars ? r.coins : 0,
                                           r.bossHits};
            auto [it, added] = byPlace.try_emplace(place, r);
            if (!added && better(r, it->second)) it->second = r;
        }
        std::vector<Report> ranked;
        for (auto& [place, r] : byPlace) ranked.push_back(r);
        std::sort(ranked.begin(), ranked.end(),
                  [&](const Report& a, const Report& b) { return better(a, b); });
        const auto width = static_cast<std::size_t>(m_o.beam);
        if (!(m_water || m_o.stars) || ranked.size() <= width) {
            if (ranked.size() > width) ranked.resize(width);
            return ranked;
        }
        // A swimmer can go high or low, and waits for a gate to open; a runner after every
        // coin waits on a spring or under a box: the best few of every region of the level go
        // on first, so a route above or behind the front is not lost to many copies of the
        // one in front.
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
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const Report& a, const Report& b) { return better(a, b); });
        return kept;
    }

    // Ties go to the first made, so the search does not hang on the order reports arrive in.
    bool better(const Report& a, const Report& b) const {
        const double sa = score(a), sb = score(b);
        return sa != sb ? sa > sb : a.id < b.id;
    }

    void quit(std::int64_t id) const {
        // Opening the candidate's pipe and closing it unread tells it to go.
        const int fd = ::open((m_dir / std::to_string(id)).c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
    }

    const Options& m_o;
    fs::path m_dir;
    int m_results;
    int m_copies;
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
        if (isWon(*game.engine) || isLost(*game.engine)) {
            std::cerr << "leapling-solver: the run of " << options->run.input->string() << " is "
                      << (isWon(*game.engine) ? "won" : "lost") << " by its last frame, " << played - 1
                      << "; there is nothing to go on from\n";
            return 1;
        }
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

    // The first process stays where the search starts and makes the candidates that are
    // made afresh; the first candidate is one of them.
    const fs::path requests = dir / "copies";
    ::mkfifo(requests.c_str(), 0600);
    const pid_t first = ::fork();
    if (first == 0) {
        ::close(results[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int fd = ::open(requests.c_str(), O_RDONLY);
        if (fd < 0) ::_exit(0);
        Candidate(game, dir, results[1], played, options->stars).serveCopies(fd);
    }
    ::close(results[1]);
    const int copies = first < 0 ? -1 : ::open(requests.c_str(), O_WRONLY);
    const Replay firstCandidate{0, 0, 0};
    Report start;
    if (copies < 0 || !writeAll(copies, &firstCandidate, sizeof firstCandidate) ||
        !readAll(results[0], &start, sizeof start)) {
        std::cerr << "leapling-solver: the game did not start\n";
        return 2;
    }
    Search search(*options, dir, results[0], copies);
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
            // Its keys may have carried it on since their last change: the script says where
            // it stopped, so --from goes on from there.
            if (best.frame > 0) partial << scriptEndLines(best.frame - 1, heldKey(search.keysAtEnd(best.id, held)));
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
