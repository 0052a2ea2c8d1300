#pragma once

#include <string>
#include <vector>

// A promoted application as a cross-promotion service describes it. The game keeps the
// record but neither fills nor reads it.
struct MoreAppObject {
    std::string icon;
    std::string info;
    std::string id;
    std::string name;
    std::string package_name;
    std::string status;
    std::string url;
};

// The holder of the promoted applications and the rewarded-video identifier; unfilled.
struct ConstantSdk {
    std::vector<MoreAppObject> listMoreApp;
    std::string json;
    std::string IDRewarded;
};
