#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Services.h"

// The outside services of a desktop run, from its settings. `services.platform` may be set
// already (the window's bridge); otherwise a headless one is made. Returns an error line for a
// setting with a value it does not take. Only a windowed run (`windowed`) shows notifications
// on the desktop.
std::optional<std::string> makeDesktopServices(leap::Services& services,
                                               const std::optional<std::filesystem::path>& dataDir,
                                               bool windowed);
