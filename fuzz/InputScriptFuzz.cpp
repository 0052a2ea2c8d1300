// The input script reader on arbitrary bytes: events in frame order, or one error line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto result = parseInputScript(text, "fuzz.txt");
    if (const auto* error = std::get_if<InputScriptError>(&result)) {
        // A message quotes at most a short piece of the line.
        if (error->message.size() > 400) __builtin_trap();
        return 0;
    }
    const auto& events = std::get<std::vector<InputEvent>>(result);
    for (std::size_t i = 1; i < events.size(); ++i)
        if (events[i].frame < events[i - 1].frame) __builtin_trap();
    return 0;
}
