#include "content/prefabs/ServicePrefabs.h"

#include "services/AdManagernew.h"

void addAdManager(leap::Scene& scene) {
    scene.createObject("AdManagernew").addComponent<AdManagernew>();
}

void addMenuServices(leap::Scene& scene) {
    addAdManager(scene);
}

leap::HouseAdLook houseAdLook() {
    leap::HouseAdLook look;
    look.panelSprite = "ui_panel";
    look.rewardText = "+5 GEMS EARNED!";
    look.cards = {
        {"THE ICE WORLD", "SLIDE THROUGH TWENTY FROZEN LEVELS", "enemy_walker_ice"},
        {"PIRATE LEAPLING", "A NEW SKIN IN THE SKINS SHOP", "player_pirate_small"},
        {"STAR POWER", "START A LEVEL INVINCIBLE WITH A BOOST", "item_star_food"},
        {"THE DESERT WORLD", "SUN, SAND AND TWENTY HOT LEVELS", "enemy_walker_desert"},
        {"NINJA LEAPLING", "QUIET FEET, SHARP JUMPS", "player_ninja_small"},
        {"GROW AT THE START", "BEGIN A LEVEL IN THE BIG FORM", "item_growth_food"},
    };
    return look;
}
