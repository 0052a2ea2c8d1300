/*
 * Parses the arguments after the program name and passes the options to the runner; a parse error
 * is printed and returns 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::cerr << error->message << '\n';
        return 2;
    }
    return runLeapling(std::get<RunOptions>(parsed));
}
