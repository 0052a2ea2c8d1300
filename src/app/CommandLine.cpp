/*
 * Turns the argument list into RunOptions, or into the first error met. One pass reads the flags
 * from left to right, each branch taking the values it needs, and the rules about which flags go
 * together are tested after the pass, so the order of flags on the line does not matter to them. A
 * single-valued flag given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace {

// Accepts plain decimal digits that fit 64 bits. "12x" parses as 12 but stops before the end, so
// it is refused; "-1", an empty text and a number too large are refused as well.
std::optional<std::uint64_t> parseCount(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string usageText() {
    return "usage: leapling [--scene NAME | --level-file PATH] [--headless] [--frames N]\n"
           "                [--input FILE] [--trace FILE|- [--trace-objects]] [--data-dir DIR] [--seed N]\n"
           "                [--screenshot FILE.png --frames N] [--record FILE] [--verbose]\n"
           "       leapling --check-level PATH...\n"
           "       leapling --convert-level IN OUT   (OUT.json: the game's form, OUT.tmj: a Tiled map)\n";
}

std::variant<RunOptions, CommandLineError> parseCommandLine(const std::vector<std::string>& args) {
    RunOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves i onto the value, so the loop's own increment then steps past it. The next
        // argument is taken whatever it looks like: "--scene --headless" names a scene
        // "--headless".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // flag was bound before value() moved i, so the message still names the flag and not its
        // value.
        auto missing = [&] { return CommandLineError{"leapling: " + flag + " needs a value"}; };

        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            // Reading goes on after this, so a mistake elsewhere on the line is still reported as
            // an error.
            o.help = true;
        } else if (flag == "--check-level") {
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkLevel.push_back(args[++i]);
            // Paths are taken up to the next argument that starts with two dashes, so "a.json
            // b.json --verbose" gives two paths and leaves the flag to the next round.
            if (o.checkLevel.empty()) return missing();
        } else if (flag == "--convert-level") {
            auto in = value();
            auto out = value();
            if (!in || !out || in->empty() || out->empty())
                return CommandLineError{"leapling: --convert-level needs IN and OUT"};
            // Assigned as a pair, so the list holds either nothing or exactly IN and OUT, and a
            // non-empty list means the flag was given.
            o.convertLevel = {*in, *out};
        } else if (flag == "--scene") {
            auto v = value();
            if (!v || v->empty()) return missing();
            o.scene = *v;
        } else if (flag == "--level-file") {
            auto v = value();
            if (!v || v->empty()) return missing();
            o.levelFile = *v;
        } else if (flag == "--frames" || flag == "--seed") {
            auto v = value();
            // An empty value passes here and is refused by parseCount, with the message about a
            // whole number.
            if (!v) return missing();
            auto n = parseCount(*v);
            if (!n)
                return CommandLineError{"leapling: " + flag + " wants a whole number, not \"" + *v + "\""};
            if (flag == "--frames") {
                // Being optional, this tells "--frames 0" from no --frames at all; the screenshot
                // rule below asks just whether it was given.
                o.frames = *n;
            } else {
                o.seed = *n;
            }
        } else if (flag == "--input") {
            auto v = value();
            if (!v || v->empty()) return missing();
            o.input = *v;
        } else if (flag == "--trace") {
            auto v = value();
            if (!v || v->empty()) return missing();
            o.trace = *v;
        } else if (flag == "--trace-objects") {
            o.traceObjects = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return missing();
            o.dataDir = *v;
        } else if (flag == "--record") {
            auto v = value();
            if (!v || v->empty()) return missing();
            o.record = *v;
        } else if (flag == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return missing();
            o.screenshot = *v;
        } else {
            // A stray word that no flag has taken as its value ends up here too.
            return CommandLineError{"leapling: unknown flag \"" + flag + "\" (see --help)"};
        }
    }
    if (o.scene && o.levelFile)
        return CommandLineError{"leapling: --scene and --level-file cannot be used together"};
    if (o.traceObjects && !o.trace)
        return CommandLineError{"leapling: --trace-objects goes with --trace FILE|-"};
    if (o.screenshot && !o.frames) return CommandLineError{"leapling: --screenshot needs --frames N"};
    if (o.screenshot && o.headless)
        return CommandLineError{"leapling: --screenshot renders in a window; drop --headless"};
    if (!o.checkLevel.empty() && (o.headless || o.scene || o.levelFile || o.screenshot || o.record))
        return CommandLineError{"leapling: --check-level takes only level file paths"};
    // The clash between --check-level and --convert-level is tested here alone; the rule above
    // does not look at convertLevel.
    if (!o.convertLevel.empty() && (o.headless || o.scene || o.levelFile || o.screenshot || o.record ||
                                    !o.checkLevel.empty()))
        return CommandLineError{"leapling: --convert-level takes only IN and OUT"};
    return o;
}
