#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "content/GameContent.h"
#include "platform/Engine.h"

// A game ready to step: its content, its engine on the first scene, and its scripted input.
struct GameSession {
    std::unique_ptr<GameContent> content;
    std::unique_ptr<leap::Engine> engine;
    std::unique_ptr<InputPlayer> input;
    std::uint64_t seed = 0;  // the run's (--seed, or the input script's)
};

// What a headless run does before its first frame (level file or scene, store, seed, script),
// for tools that step the game themselves. 0 when ready, else the exit status, with one line
// on standard error.
int prepareHeadless(const RunOptions& options, GameSession& session);

// A page's start: as a windowed run (the store in --data-dir), with the page's own settings file.
int preparePage(const RunOptions& options, GameSession& session, leap::EngineConfig config,
                const std::filesystem::path& settingsFile);

// The run's summary line: scene, result, stars, score, frames.
std::string summaryLine(leap::Engine& engine, std::uint64_t frames);

// Runs what the command line asked for and returns the exit status: 0 for a run that went as
// asked, 1 for a bad level file, 2 for a bad command line or a file that cannot be read.
int runLeapling(const RunOptions& options);
