/*
 * Keeps the player's progress and settings in plain fields and mirrors each change to the
 * preference store under a key named after the field. Awake settles which instance stays and then
 * loads the fields; from then on a setter changes its field first and stores the result through
 * write or writeFlag. Some setters also call flush at once, while others stop after the store
 * call. The numbered star fields are reached by level through one table of member pointers.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <array>

#include "core/SingleInstance.h"
#include "platform/Engine.h"

namespace {

// Entry i belongs to level i + 1, so the order must follow the level numbers. A new level needs
// its field, its entry here and a larger levelCount; a list that is too short still compiles and
// leaves null member pointers at the end.
constexpr std::array<int GameManager::*, GameManager::levelCount> kStarsFields{
    &GameManager::starsLevel_1,  &GameManager::starsLevel_2,  &GameManager::starsLevel_3,
    &GameManager::starsLevel_4,  &GameManager::starsLevel_5,  &GameManager::starsLevel_6,
    &GameManager::starsLevel_7,  &GameManager::starsLevel_8,  &GameManager::starsLevel_9,
    &GameManager::starsLevel_10, &GameManager::starsLevel_11, &GameManager::starsLevel_12,
    &GameManager::starsLevel_13, &GameManager::starsLevel_14, &GameManager::starsLevel_15,
    &GameManager::starsLevel_16, &GameManager::starsLevel_17, &GameManager::starsLevel_18,
    &GameManager::starsLevel_19, &GameManager::starsLevel_20, &GameManager::starsLevel_21,
    &GameManager::starsLevel_22, &GameManager::starsLevel_23, &GameManager::starsLevel_24,
    &GameManager::starsLevel_25, &GameManager::starsLevel_26, &GameManager::starsLevel_27,
    &GameManager::starsLevel_28, &GameManager::starsLevel_29, &GameManager::starsLevel_30,
    &GameManager::starsLevel_31, &GameManager::starsLevel_32, &GameManager::starsLevel_33,
    &GameManager::starsLevel_34, &GameManager::starsLevel_35, &GameManager::starsLevel_36,
    &GameManager::starsLevel_37, &GameManager::starsLevel_38, &GameManager::starsLevel_39,
    &GameManager::starsLevel_40, &GameManager::starsLevel_41, &GameManager::starsLevel_42,
    &GameManager::starsLevel_43, &GameManager::starsLevel_44, &GameManager::starsLevel_45,
    &GameManager::starsLevel_46, &GameManager::starsLevel_47, &GameManager::starsLevel_48,
    &GameManager::starsLevel_49, &GameManager::starsLevel_50, &GameManager::starsLevel_51,
    &GameManager::starsLevel_52, &GameManager::starsLevel_53, &GameManager::starsLevel_54,
    &GameManager::starsLevel_55, &GameManager::starsLevel_56, &GameManager::starsLevel_57,
    &GameManager::starsLevel_58, &GameManager::starsLevel_59, &GameManager::starsLevel_60,
};

// The key must match the names already in players' stores: level 7 gives "starsLevel_7". Changing
// the format would make saved stars read as 0.
std::string starsKey(int level) {
    return "starsLevel_" + std::to_string(level);
}

}  // namespace

void GameManager::Awake() {
    instance = claimSingleInstance(*this);
    // This also runs on a copy that has just been marked for removal, so even its fields show the
    // saved values rather than the defaults.
    LoadGameData();
}

void GameManager::LoadGameData() {
    leap::PreferenceStore& prefs = engine().prefs();
    // Any stored number other than 0 counts as true; the fallback applies to a key the store does
    // not have.
    auto flag = [&](const char* key, int fallback) { return prefs.getInt(key, fallback) != 0; };
    // A value outside what the game can reach (a damaged or edited store) is brought back into
    // range here; the store keeps what it holds until the game writes that key itself.
    auto ranged = [&](const std::string& key, int fallback, int lo, int hi) {
        const int stored = prefs.getInt(key, fallback);
        // For example, a stored levelsUnlocked of 500 becomes 61, and a stored star count of -2
        // becomes 0. Both cases are logged, as the value differs from the stored one.
        const int value = std::clamp(stored, lo, hi);
        if (value != stored)
            engine().log().info("Saved game: " + key + " is " + std::to_string(stored) + ", outside " +
                                std::to_string(lo) + ".." + std::to_string(hi) + "; using " +
                                std::to_string(value));
        return value;
    };
    // After the last level is won the count stands one past it.
    levelsUnlocked = ranged("levelsUnlocked", 1, 1, levelCount + 1);
    gemsOwned = ranged("gemsOwned", 0, 0, kMaxGems);
    superPlayer = flag("superPlayer", 0);
    PyjamasUnlocked = flag("PyjamasUnlocked", 0);
    PirateUnlocked = flag("PirateUnlocked", 0);
    BearUnlocked = flag("BearUnlocked", 0);
    GentlemanUnlocked = flag("GentlemanUnlocked", 0);
    NinjaUnlocked = flag("NinjaUnlocked", 0);
    // Skins are numbered from 0, so six skins give the range 0 to 5.
    skinSelected = ranged("skinSelected", 0, 0, kSkinCount - 1);
    // Sound is the one flag that starts as on when nothing has been saved.
    IsSoundEnabled = flag("IsSoundEnabled", 1);
    playerRated = flag("playerRated", 0);
    // The loop stays within 1..levelCount, so starsField does not return null here and can be
    // dereferenced directly.
    for (int level = 1; level <= levelCount; ++level)
        *starsField(level) = ranged(starsKey(level), 0, 0, kMaxStars);
}

int* GameManager::starsField(int level) {
    // Levels count from 1 and the table from 0: level 1 reads entry 0 and level 60 entry 59.
    // Callers must handle the null that other numbers give.
    if (level < 1 || level > levelCount) return nullptr;
    return &(this->*kStarsFields[static_cast<std::size_t>(level - 1)]);
}

void GameManager::SetStarsLevel(int level, int stars) {
    int* best = starsField(level);
    // Only a better result is kept: with 2 stars saved, a replay worth 1 changes nothing and one
    // worth 3 is stored. An unknown level ends here too.
    if (!best || stars <= *best) return;
    *best = stars;
    write(starsKey(level).c_str(), stars);
    flush();
}

int GameManager::GetStarsLevel(int level) const {
    // Repeats the range check of starsField, which is not const and so cannot be called here. An
    // unknown level reads as 0 stars.
    if (level < 1 || level > levelCount) return 0;
    return this->*kStarsFields[static_cast<std::size_t>(level - 1)];
}

// Each call moves the count on by one without asking which level was won, so the caller must
// decide whether a win really opens a new level.
void GameManager::UnlockLevel() {
    ++levelsUnlocked;
    write("levelsUnlocked", levelsUnlocked);
    flush();
}

// The total stops at kMaxGems: 999999990 gems plus 20 gives 999999999.
void GameManager::AddGem(int gemNum) {
    // In 64 bits: a large gift must not wrap before the clamp.
    gemsOwned = static_cast<int>(std::min<long long>(static_cast<long long>(gemsOwned) + gemNum, kMaxGems));
    write("gemsOwned", gemsOwned);
    flush();
}

// The total stops at 0: taking 50 from 30 leaves 0 and reports nothing, so a purchase must compare
// the price with gemsOwned beforehand.
void GameManager::ReduceGem(int gemNum) {
    gemsOwned = static_cast<int>(std::max<long long>(static_cast<long long>(gemsOwned) - gemNum, 0));
    write("gemsOwned", gemsOwned);
    flush();
}

// Unlike PlayerToNormal, this stores the flag without calling flush.
void GameManager::PlayerToSuper() {
    writeFlag("superPlayer", superPlayer, true);
}

void GameManager::PlayerToNormal() {
    writeFlag("superPlayer", superPlayer, false);
    flush();
}

void GameManager::unlockPyjamas() {
    writeFlag("PyjamasUnlocked", PyjamasUnlocked, true);
    flush();
}

void GameManager::unlockPirate() {
    writeFlag("PirateUnlocked", PirateUnlocked, true);
    flush();
}

void GameManager::unlockBear() {
    writeFlag("BearUnlocked", BearUnlocked, true);
    flush();
}

void GameManager::unlockGentleman() {
    writeFlag("GentlemanUnlocked", GentlemanUnlocked, true);
    flush();
}

void GameManager::unlockNinja() {
    writeFlag("NinjaUnlocked", NinjaUnlocked, true);
    flush();
}

// The number is taken as given, so callers must pass 0 to kSkinCount - 1; the range is applied
// only on loading.
void GameManager::SelectSkin(int skinNum) {
    skinSelected = skinNum;
    write("skinSelected", skinNum);
}

// The new value is worked out before the call, so writeFlag gets the opposite of the old one. This
// changes the setting alone; applySoundSetting carries it to the audio players.
void GameManager::TurnSound() {
    writeFlag("IsSoundEnabled", IsSoundEnabled, !IsSoundEnabled);
}

void GameManager::PlayerRates() {
    writeFlag("playerRated", playerRated, true);
}

void GameManager::write(const char* key, int value) {
    engine().prefs().setInt(key, value);
}

// The field is taken by reference, so the value in memory and the stored 1 or 0 change together.
void GameManager::writeFlag(const char* key, bool& field, bool value) {
    field = value;
    write(key, value ? 1 : 0);
}

void GameManager::flush() {
    engine().prefs().flush();
}
