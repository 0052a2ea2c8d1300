#pragma once

#include <functional>
#include <string_view>

namespace leap {
class Engine;
}

// The advertising calls of the menus and the levels: the banner and the rewarded video. Each
// is skipped when the run has no advertising.
namespace adcalls {

bool available(leap::Engine& engine);
void ShowBanner(leap::Engine& engine);
void HidenBanner(leap::Engine& engine);
// The reward arrives later on the main loop, once the video has earned it.
void ShowRewardVideo(leap::Engine& engine, std::function<void()> reward, std::string_view placement);

}  // namespace adcalls
