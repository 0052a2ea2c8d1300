#pragma once

#include "platform/HouseAds.h"
#include "platform/Scene.h"

class splPageControl;

// The advertising controller's object ("AdManagernew"). Every scene a run may start in holds
// one; the first stays for the whole run and later copies remove themselves. A run without an
// ad network (advertising switched off) has no controller at all.
void addAdManager(leap::Scene& scene);

// The services' objects of the main menu: the advertising controller, the remote
// configuration ("RemoteConfigControl"), the notification controller ("NotificationControl")
// and the splash page ("SplashPage") with its loading display and its pop-up, whose button is
// "SplashContinueButton". The menu fills the splash's `_bt` and `_animMain` with its own
// buttons and animation controller.
splPageControl& addMenuServices(leap::Scene& scene);

// What the desktop's house ads show: the game's own worlds, skins and boosts.
leap::HouseAdLook houseAdLook();
