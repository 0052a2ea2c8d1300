#pragma once

#include <cstdint>

// The level's state. DeadScreen and BossWinning are never entered.
enum class GameStates : std::uint8_t {
    GettingReady = 1,
    InGame = 2,
    Dying = 3,
    DeadScreen = 4,
    PausedScreen = 5,
    Winning = 6,
    WonScreen = 7,
    BossWinning = 8,
};
