#include "content/GameContent.h"

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/ActivationPrefab.h"
#include "content/prefabs/BlockPrefab.h"
#include "content/prefabs/CoinPrefab.h"
#include "content/prefabs/MonsterPrefab.h"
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
    for (ObjectType& block : blockObjectTypes()) catalog.add(std::move(block));
    catalog.add(collectableCoinType());
    catalog.add(monsterObjectType());
    catalog.add(winningFlagObjectType());
    catalog.add(playerKillerObjectType());
    catalog.add(killMonsterBoxObjectType());
    catalog.add(bottomShredderObjectType());
    catalog.add(objectActivationTriggerObjectType());
    return catalog;
}

std::string GameContent::startScene() const {
    return "0A";
}

std::vector<leap::SceneDefinition> GameContent::sceneList(leap::Log& log) const {
    std::vector<leap::SceneDefinition> scenes;
    scenes.push_back({"0A", buildMainMenuScene});
    scenes.push_back({"0B", buildLevelSelectionScene});
    for (int n = 1; n <= 60; ++n) {
        scenes.push_back({std::to_string(n), [this, n, &log](leap::Scene& scene) {
                              const std::filesystem::path file = levelFile(n);
                              const bool exists = std::filesystem::exists(file);
                              LevelLoadResult loaded = loadLevelFile(file, catalog);
                              if (!loaded.level) {
                                  if (exists)
                                      for (const auto& p : loaded.problems) log.error(formatProblem(p));
                                  const std::string number = std::to_string(n);
                                  scene.createObject("LevelComingSoon").addComponent<LevelComingSoon>().message =
                                      exists ? "LEVEL " + number + " CANNOT BE LOADED"
                                             : "LEVEL " + number + " IS COMING SOON";
                                  return;
                              }
                              buildLevelScene(scene, *loaded.level, catalog);
                          }});
    }
    return scenes;
}
