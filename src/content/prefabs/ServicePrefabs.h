#pragma once

#include "platform/HouseAds.h"
#include "platform/Scene.h"

// The advertising controller's object ("AdManagernew"). Every scene a run may start in holds
// one; the first stays for the whole run and later copies remove themselves.
void addAdManager(leap::Scene& scene);

// The services' objects of the main menu: the advertising controller, the remote
// configuration, the splash page with its pop-up (its button "SplashContinueButton") and the
// notification controller. The menu scene calls it once it is built.
void addMenuServices(leap::Scene& scene);

// What the desktop's house ads show: the game's own worlds, skins and boosts.
leap::HouseAdLook houseAdLook();
