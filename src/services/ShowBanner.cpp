/*
 * Passes its object's start on to the ad controller's banner call, if a controller exists.
 */
#include "services/ShowBanner.h"

#include "services/AdManagernew.h"

void ShowBanner::Start() {
    if (AdManagernew::Instance) AdManagernew::Instance->ShowBanner();
}
