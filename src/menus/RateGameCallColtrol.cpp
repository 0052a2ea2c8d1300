#include "menus/RateGameCallColtrol.h"

#include "core/SingleInstance.h"

void RateGameCallColtrol::Awake() {
    // One spawner for the run: each visit to its scene would otherwise keep another copy.
    RateGameCallColtrol* kept = claimSingleInstance(*this);
    if (kept != this) return;
    instance = this;
    Instance = this;
}

void RateGameCallColtrol::CallRate(int index) {
    const leap::Prefab& layout = index == 1 ? hc : vc;
    if (layout) scene().instantiate(layout, {});
}
