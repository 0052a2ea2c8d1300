#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// What `leapling` was asked to do.
struct RunOptions {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> levelFile;
    std::optional<std::uint64_t> frames;
    std::optional<std::filesystem::path> input;
    std::optional<std::string> trace;  // a path, or "-" for standard output
    bool traceObjects = false;         // each trace line lists the placed objects too
    bool verbose = false;              // a windowed run shows the ordinary diagnostic lines too
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> record;  // write the run's input as a script
    std::optional<std::uint64_t> seed;  // else an input script's, else 0
    std::optional<std::filesystem::path> screenshot;
    std::vector<std::string> checkLevel;  // --check-level paths
    std::vector<std::string> convertLevel;  // --convert-level IN OUT
    bool help = false;
};

struct CommandLineError {
    std::string message;  // one line naming the flag
};

std::variant<RunOptions, CommandLineError> parseCommandLine(const std::vector<std::string>& args);

std::string usageText();
