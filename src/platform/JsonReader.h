#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace leap {

// How far a document may go before it is refused. Checked before the parser builds anything,
// so depth never turns into deep recursion (copies, dumps) and names stay short in messages.
struct JsonLimits {
    int maxDepth = 32;                // arrays and objects inside each other
    std::size_t maxNameLength = 128;  // bytes of one field name
    std::size_t maxStringLength = std::numeric_limits<std::size_t>::max();  // bytes of one string value
};

struct JsonReadResult {
    std::optional<Json> value;
    std::string where;  // "line L col C" of the problem; empty when the whole text is at fault
    std::string error;  // "not valid JSON: ...", "nested deeper than 32 levels", ...
};

class JsonReader {
public:
    static JsonReadResult read(std::string_view text, const JsonLimits& limits);
};

// "line L col C" of a byte offset (0-based) in the text.
std::string textPosition(std::string_view text, std::size_t offset);

}  // namespace leap
