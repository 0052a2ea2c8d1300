#pragma once

#include <nlohmann/json.hpp>

namespace leap {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
}  // namespace leap
