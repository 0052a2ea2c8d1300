#pragma once

class GameManager;

// A rewarded video worth 5 gems, through the advertising controller when the run has one.
// The reward arrives later on the main loop; nothing on screen is redrawn for it.
void showVideoForGems(GameManager* gameManager);
