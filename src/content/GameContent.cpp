/*
 * Builds the catalog of object types and the list of scenes, and turns a level number into a built
 * scene. The catalog is filled once, in the constructor, and the same one later serves both to
 * read a level file and to build its objects. Listing the scenes opens no level file: each
 * numbered entry holds a callback that reads its file when the scene is built. A level that does
 * not load still yields a scene, with a message object in place of the level.
 */
#include "content/GameContent.h"

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/ActivationPrefab.h"
#include "content/prefabs/BlockPrefab.h"
#include "content/prefabs/BossPrefab.h"
#include "content/prefabs/CoinPrefab.h"
#include "content/prefabs/HazardPrefab.h"
#include "content/prefabs/IcePrefab.h"
#include "content/prefabs/MonsterPrefab.h"
#include "content/prefabs/PlatformPrefab.h"
#include "content/prefabs/PlayerPrefab.h"
#include "content/prefabs/WinningFlagPrefab.h"
#include "content/screens/LevelSelectionScreen.h"
#include "content/screens/MainMenuScreen.h"
#include "menus/LevelComingSoon.h"

GameContent::GameContent(std::filesystem::path assets)
    : assetDir(std::move(assets)), catalog(makeGameCatalog()) {}

std::filesystem::path GameContent::levelFile(int number) const {
    return assetDir / "levels" / (std::to_string(number) + ".json");
}

PrefabCatalog makeGameCatalog() {
    PrefabCatalog catalog;
    catalog.add(playerObjectType());
    // Types are moved into the catalog out of the list the loop walks, so that list is spent
    // afterwards.
    for (ObjectType& block : blockObjectTypes()) catalog.add(std::move(block));
    catalog.add(collectableCoinType());
    for (ObjectType& enemy : enemyObjectTypes()) catalog.add(std::move(enemy));
    catalog.add(bossObjectType());
    catalog.add(winningFlagObjectType());
    catalog.add(playerKillerObjectType());
    catalog.add(killMonsterBoxObjectType());
    catalog.add(bottomShredderObjectType());
    catalog.add(objectActivationTriggerObjectType());
    for (ObjectType& hazard : hazardObjectTypes()) catalog.add(std::move(hazard));
    for (ObjectType& platform : platformObjectTypes()) catalog.add(std::move(platform));
    for (ObjectType& ice : iceObjectTypes()) catalog.add(std::move(ice));
    return catalog;
}

std::string GameContent::startScene() const {
    return "0A";
}

void GameContent::buildLevel(leap::Scene& scene, int number, leap::Log& log) const {
    const std::filesystem::path file = levelFile(number);
    // Taken before the load, because a failed load alone does not tell a level with no file from
    // one with a broken file. The first is announced quietly, the second also logs its problems.
    const bool exists = std::filesystem::exists(file);
    LevelLoadResult loaded = loadLevelFile(file, catalog);
    if (loaded.level) {
        buildLevelScene(scene, *loaded.level, catalog);
        return;
    }
    if (exists)
        for (const auto& p : loaded.problems) log.error(formatProblem(p));
    const std::string name = "LEVEL " + std::to_string(number);
    scene.createObject("LevelComingSoon").addComponent<LevelComingSoon>().message =
        name + (exists ? " CANNOT BE LOADED" : " IS COMING SOON");
}

std::vector<leap::SceneDefinition> GameContent::sceneList(leap::Log& log) const {
    std::vector<leap::SceneDefinition> scenes;
    scenes.push_back({"0A", buildMainMenuScene});
    scenes.push_back({"0B", buildLevelSelectionScene});
    for (int n = 1; n <= 60; ++n) {
        // The callback keeps this object's address and a reference to the log, so both must
        // outlive the returned list and anything it is copied into. The number is copied, so each
        // entry keeps its own.
        scenes.push_back(
            {std::to_string(n), [this, n, &log](leap::Scene& scene) { buildLevel(scene, n, log); }});
    }
    return scenes;
}
