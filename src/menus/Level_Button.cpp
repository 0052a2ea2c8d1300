/*
 * Dresses one level's button from the saved progress on Awake, and on a press passes its number to
 * LevelSelectionManager, which plays the exit and loads the scene. A locked level is kept out by
 * making its button non-interactable; ButtonPressed does not test unlocked itself.
 */
#include "menus/Level_Button.h"

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "core/SceneLookup.h"
#include "menus/LevelSelectionManager.h"
#include "platform/Engine.h"
#include "services/AdManagernew.h"

void Level_Button::Awake() {
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    levelSelectionManager = scene().findObjectOfType<LevelSelectionManager>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    star_object = gameObject().findChild("Star");
    star_image = star_object ? star_object->getComponent<leap::Image>() : nullptr;
    button_image = gameObject().getComponent<leap::Image>();
    myButton = gameObject().getComponent<leap::Button>();

    // Without a GameManager only level 1 opens, with no stars.
    const int levelsUnlocked = gameManager ? gameManager->levelsUnlocked : 1;
    if (levelsUnlocked < level_no) {
        if (star_object) star_object->setActive(false);
        if (myButton) myButton->interactable = false;
        // Levels 21 to 40 are those of the ice page, so 20 and 41 get the plain lock.
        if (button_image) button_image->sprite = level_no >= 21 && level_no <= 40 ? locked_snow : locked;
        return;
    }
    unlocked = true;
    if (myButton) myButton->interactable = true;
    const int stars = gameManager ? gameManager->GetStarsLevel(level_no) : 0;
    const std::string* pictures[] = {&star_0, &star_1, &star_2, &star_3};
    // The range test guards the array index; any other count leaves the picture as it was.
    if (star_image && stars >= 0 && stars <= 3) star_image->sprite = *pictures[stars];
}

void Level_Button::ButtonPressed() {
    // Once a scene change has begun, it ends in its own scene.
    if (levelSelectionManager && levelSelectionManager->isLeaving()) return;
    if (AdManagernew::Instance) AdManagernew::Instance->ShowBanner();
    if (gameSoundManager && (!gameManager || gameManager->IsSoundEnabled))
        gameSoundManager->Play("buttonClicked");
    if (!levelSelectionManager) return;
    // Set before LoadLevelPressed starts the exit: level 7 loads scene "7".
    levelSelectionManager->levelToLoad = std::to_string(level_no);
    levelSelectionManager->LoadLevelPressed();
}
