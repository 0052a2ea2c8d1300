/*
 * Measures how dense each level is in threats and what it introduces, then renders and judges the
 * result. levelCurve reads the ideas first and loads the levels from 1 upwards, because a kind is
 * new only in the level where it first appears. levelCurveTable turns the rows into text that
 * withLevelCurveTable can set between two markers in a document, while levelCurveBreaks compares
 * neighbouring rows. A failed read leaves the curve with an error and no rows.
 */
#include "content/levels/LevelCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <set>
#include <sstream>

#include "content/levels/LevelFile.h"
#include "platform/TextFile.h"

namespace {

// The enemies and the hazards a level may place (the README's lists); the decorative bubbles
// and rays hurt no one and count as neither.
const std::set<std::string, std::less<>> kEnemies = {"Monster", "Penguin", "Rabbit",   "Shroom",   "Spiky",
                                                     "Snail",   "Birdy",   "BombBird", "Seahorse", "Wasp",
                                                     "Octopus", "Fishy",   "Jumpy",    "Boss"};
const std::set<std::string, std::less<>> kHazards = {
    "Spike", "RotatingFireStick", "UpDownFireball", "TubeTrap", "Cannon", "Obstacle", "Spider"};
// Placed in every level or never seen: not a new thing for the player.
const std::set<std::string, std::less<>> kNotAThing = {
    "CollectableCoin", "WinningFlag",    "ObjectActivationTrigger",
    "Player_Killer",   "bottomShredder", "KillMonsterBox",
    "Bubble",          "Radiation",      "RotatorByMe"};

// The blocks and boxes: what every level is built of, taught together in the first.
const std::set<std::string, std::less<>> kFurniture = {"BreakableBlock", "CoinBox",      "MultiCoinBox", "GrowthBox",
                                                       "StarBox",        "HiddenCoinBox", "RewardBox"};

constexpr std::size_t kMaxIdeasBytes = 1 << 16;

// Gives one entry per placed object, nested targets included. Duplicates stay in, because the
// threats are counted from this list.
void addKinds(const ObjectSpec& spec, std::vector<std::string>& kinds) {
    kinds.push_back(spec.type);
    if (spec.target) addKinds(*spec.target, kinds);
}

// Strips \r too, which getline leaves on lines ending in CRLF. Blank text returns early, since
// substr from npos would throw.
std::string trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

}  // namespace

// Blank lines and lines starting with # are skipped but still numbered, so an error names the line
// as an editor shows it. `unreadable` is set only when the file cannot be read, not for a
// malformed line.
std::optional<std::map<int, std::string>> readLevelIdeas(const std::filesystem::path& path,
                                                         std::string& error, bool* unreadable) {
    const leap::TextFileResult file = leap::TextFile::read(path, kMaxIdeasBytes);
    if (!file.text) {
        error = path.string() + ": " + file.error;
        if (unreadable) *unreadable = true;
        return std::nullopt;
    }
    std::map<int, std::string> ideas;
    std::istringstream in(*file.text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        const auto colon = text.find(':');
        int level = 0;
        std::size_t used = 0;
        try {
            level = std::stoi(text.substr(0, colon), &used);
        } catch (const std::exception&) {
            // No number, or one too big for an int: level is still 0, so the check below refuses
            // the line.
            used = 0;
        }
        const std::string idea = colon == std::string::npos ? "" : trimmed(text.substr(colon + 1));
        // The number must fill all the text before the colon: "12 : jump" uses 2 of 2 characters
        // and passes, "12a: jump" 2 of 3 and fails. A '|' would split the table's cell. emplace
        // stands last, so only a line that is sound otherwise is stored, and it reports a repeated
        // level by returning false.
        if (colon == std::string::npos || used != trimmed(text.substr(0, colon)).size() || level < 1 ||
            idea.empty() || idea.find('|') != std::string::npos || !ideas.emplace(level, idea).second) {
            error = path.string() + ":" + std::to_string(number) +
                    ": want \"N: idea\" (a level once, an idea without '|')";
            return std::nullopt;
        }
    }
    return ideas;
}

LevelCurve levelCurve(const std::filesystem::path& levels, int count, const PrefabCatalog& catalog) {
    LevelCurve curve;
    const auto ideas = readLevelIdeas(levels / "ideas.txt", curve.error, &curve.unreadable);
    if (!ideas) return curve;
    std::set<std::string, std::less<>> seen;
    for (int n = 1; n <= count; ++n) {
        const std::filesystem::path path = levels / (std::to_string(n) + ".json");
        const LevelLoadResult loaded = loadLevelFile(path, catalog);
        const auto idea = ideas->find(n);
        if (!loaded.level || idea == ideas->end()) {
            curve.error = loaded.level ? path.string() + ": no idea in ideas.txt"
                                       : formatProblem(loaded.problems.front());
            // A missing idea is an error in the content, so only a failed load can set this.
            curve.unreadable = !loaded.level && loaded.unreadable;
            // Drops the rows already built, so a partial curve is not taken for a whole one.
            curve.rows.clear();
            return curve;
        }
        std::vector<std::string> kinds;
        for (const ObjectSpec& spec : loaded.level->objects) addKinds(spec, kinds);
        LevelCurveRow row;
        row.level = n;
        row.idea = idea->second;
        row.length = loaded.level->width();
        for (const std::string& kind : kinds) {
            // Every placement is a threat, but only the first of a kind is new: three Spikes add 3
            // threats and at most one new kind.
            if (kEnemies.contains(kind) || kHazards.contains(kind)) ++row.threats;
            if (kind == "Boss") row.boss = true;
            if (!kNotAThing.contains(kind) && seen.insert(kind).second) row.newKinds.push_back(kind);
        }
        // Threats per 100 cells: 12 in a level 150 cells long give 8.0.
        row.density = row.length > 0 ? 100.0 * row.threats / row.length : 0.0;
        // Taken from the unrounded density, so near an edge the table's rounded figure can seem to
        // belong to the next band.
        row.band = static_cast<int>(std::floor(row.density / kCurveBandWidth));
        curve.rows.push_back(std::move(row));
    }
    return curve;
}

// Each row is checked alone, then against the next, so one pair can give several breaks: a boss
// two bands below the level before it gives at least two.
std::vector<std::string> levelCurveBreaks(const LevelCurve& curve) {
    std::vector<std::string> breaks;
    const auto& rows = curve.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelCurveRow& row = rows[i];
        // Furniture is left out, so a level may bring several kinds of box and still one other new
        // kind.
        const auto newThings = std::count_if(row.newKinds.begin(), row.newKinds.end(),
                                             [](const std::string& k) { return !kFurniture.contains(k); });
        if (newThings > 1)
            breaks.push_back("level " + std::to_string(row.level) + " brings " + std::to_string(newThings) +
                             " new kinds at once");
        if (i + 1 == rows.size()) break;
        const LevelCurveRow& next = rows[i + 1];
        const std::string pair = "levels " + std::to_string(row.level) + " and " + std::to_string(next.level) +
                                 " (bands " + std::to_string(row.band) + ", " + std::to_string(next.band) + ")";
        // Falls count as well as rises: band 4 to 2 is a break, 4 to 3 is not.
        if (std::abs(next.band - row.band) > 1) breaks.push_back(pair + ": more than one band apart");
        // Staying in the same band is no breather; the next level has to be strictly lower.
        if (row.band >= kCurveTopBands && next.band >= row.band)
            breaks.push_back(pair + ": no breather after a level in the top bands");
        // The level before a boss must sit in a lower band than the boss: 3 then 3 is a break, 2
        // then 3 is not.
        if (next.boss && row.band >= next.band) breaks.push_back(pair + ": no breather before the boss");
    }
    return breaks;
}

std::string levelCurveTable(const LevelCurve& curve) {
    std::ostringstream out;
    out << "| level | idea | new thing | density | band |\n|---|---|---|---|---|\n";
    for (const LevelCurveRow& row : curve.rows) {
        std::string kinds;
        for (const std::string& kind : row.newKinds) kinds += (kinds.empty() ? "" : ", ") + kind;
        char density[32];
        // Keeps one decimal even for whole numbers, which the stream would print as 8 rather than
        // 8.0.
        std::snprintf(density, sizeof density, "%.1f", row.density);
        out << "| " << row.level << " | " << row.idea << " | " << (kinds.empty() ? "" : kinds) << " | "
            << density << " | " << row.band << " |\n";
    }
    return out.str();
}

std::optional<std::string> withLevelCurveTable(const std::string& text, const std::string& table) {
    const std::string begin = std::string(kCurveBegin) + "\n";
    // The opening marker counts only with a newline right after it, and the closing one is sought
    // past that point.
    const auto from = text.find(begin);
    if (from == std::string::npos) return std::nullopt;
    const auto to = text.find(kCurveEnd, from + begin.size());
    if (to == std::string::npos) return std::nullopt;
    // Both markers stay in the text, so a later call finds them again and replaces this table.
    return text.substr(0, from + begin.size()) + table + text.substr(to);
}
