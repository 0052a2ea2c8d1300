#pragma once

#include <filesystem>
#include <optional>

#include "platform/Services.h"

namespace leap {
class Log;
}

// The outside services of a desktop run, from its settings. `services.platform` may be set
// already (the window's bridge); otherwise a headless one is made. A setting with a value it
// does not take is warned about on `log` and its default used.
void makeDesktopServices(leap::Services& services, const std::optional<std::filesystem::path>& dataDir,
                         leap::Log& log);
