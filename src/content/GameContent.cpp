#include "content/GameContent.h"

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/ActivationPrefab.h"
#include "content/prefabs/BlockPrefab.h"
#include "content/prefabs/BossPrefab.h"
#include "content/prefabs/CoinPrefab.h"
#include "content/prefabs/MonsterPrefab.h"
#include "content/prefabs/PlayerPrefab.h"
#include "content/prefabs/ServicePrefabs.h"
#include "content/prefabs/WinningFlagPrefab.h"

GameContent::GameContent(std::filesystem::path assets)
    : assetDir(std::move(assets)), catalog(makeGameCatalog()) {}

std::filesystem::path GameContent::levelFile(int number) const {
    return assetDir / "levels" / (std::to_string(number) + ".json");
}

PrefabCatalog makeGameCatalog() {
    PrefabCatalog catalog;
    catalog.add(playerObjectType());
    for (ObjectType& block : blockObjectTypes()) catalog.add(std::move(block));
    catalog.add(collectableCoinType());
    for (ObjectType& enemy : enemyObjectTypes()) catalog.add(std::move(enemy));
    catalog.add(bossObjectType());
    catalog.add(winningFlagObjectType());
    catalog.add(playerKillerObjectType());
    catalog.add(killMonsterBoxObjectType());
    catalog.add(bottomShredderObjectType());
    catalog.add(objectActivationTriggerObjectType());
    return catalog;
}

std::string GameContent::startScene() const {
    return "1";
}

std::vector<leap::SceneDefinition> GameContent::sceneList(leap::Log& log) const {
    std::vector<leap::SceneDefinition> scenes;
    // The main menu holds the services; the level selection is empty until it is built.
    scenes.push_back({"0A", [](leap::Scene& scene) { buildServicesMenu(scene); }});
    scenes.push_back({"0B", [](leap::Scene&) {}});
    for (int n = 1; n <= 60; ++n) {
        scenes.push_back({std::to_string(n), [this, n, &log](leap::Scene& scene) {
                              LevelLoadResult loaded = loadLevelFile(levelFile(n), catalog);
                              if (!loaded.level) {
                                  for (const auto& p : loaded.problems) log.error(formatProblem(p));
                                  return;
                              }
                              buildLevelScene(scene, *loaded.level, catalog);
                          }});
    }
    return scenes;
}
