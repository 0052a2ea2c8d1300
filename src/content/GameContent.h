#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Engine.h"

// What the game is made of at run time: where its data lives and the object types its level
// files may name.
struct GameContent {
    std::filesystem::path assetDir;
    PrefabCatalog catalog;

    explicit GameContent(std::filesystem::path assets);

    std::filesystem::path levelFile(int number) const;
    // Where a run without --scene starts: the main menu.
    std::string startScene() const;
    // "0A", "0B", "1" ... "60", in that order.
    std::vector<leap::SceneDefinition> sceneList(leap::Log& log) const;
    // Level N from its file; a level without a usable file hands back to the level selection.
    void buildLevel(leap::Scene& scene, int number, leap::Log& log) const;
};

// Every object type the game can place from a level file.
PrefabCatalog makeGameCatalog();
