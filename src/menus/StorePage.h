#pragma once

#include <string>

namespace leap {
class Engine;
}

// The game's page in the platform's store, as the rating buttons open it.
namespace storepage {

// The running application's package name, through the platform bridge ("" without one).
std::string packageName(leap::Engine& engine);
// "market://details?id=" followed by the package name, nothing appended.
std::string address(const std::string& packageName);
void open(leap::Engine& engine, const std::string& packageName);

}  // namespace storepage
