#pragma once

#include "platform/Scene.h"

// The setting that holds the address of the menu's website button, and its default.
inline constexpr const char* kWebsiteSetting = "LEAPLING_WEBSITE_URL";
inline constexpr const char* kDefaultWebsite = "https://leapling.game";

// Scene "0A": the title, play, sound, rating and website buttons, the exit dialog of the back
// key, and the services' objects of the menu (splash, ads, remote configuration).
void buildMainMenuScene(leap::Scene& scene);
