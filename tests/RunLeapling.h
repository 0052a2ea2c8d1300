#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Json.h"

// Runs the game binary with the given arguments and collects what it printed.
struct LeaplingRun {
    int status = -1;
    std::string out;
};

inline LeaplingRun runLeapling(const std::string& args, bool withErrors = false) {
    std::string command = std::string(LEAP_BINARY) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    LeaplingRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The JSON objects among the printed lines: trace lines, then the summary.
inline std::vector<leap::Json> jsonLines(const std::string& out) {
    std::vector<leap::Json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line.front() == '{') lines.push_back(leap::Json::parse(line));
    return lines;
}
