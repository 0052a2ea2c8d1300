#pragma once

#include <string>

#include "platform/Behaviour.h"

// The player's saved progress and settings: loaded from the preference store on creation,
// read directly by the rest of the game, and written back at each change.
class GameManager : public leap::Behaviour {
public:
    // The surviving instance: the first one created. It is found through the running scene
    // rather than held class-wide, so separate engines (tests, tools) never share one.
    GameManager* instance = nullptr;
    static constexpr int levelCount = 60;
    int starsLevel_1 = 0, starsLevel_2 = 0, starsLevel_3 = 0, starsLevel_4 = 0, starsLevel_5 = 0,
        starsLevel_6 = 0, starsLevel_7 = 0, starsLevel_8 = 0, starsLevel_9 = 0, starsLevel_10 = 0;
    int starsLevel_11 = 0, starsLevel_12 = 0, starsLevel_13 = 0, starsLevel_14 = 0, starsLevel_15 = 0,
        starsLevel_16 = 0, starsLevel_17 = 0, starsLevel_18 = 0, starsLevel_19 = 0, starsLevel_20 = 0;
    int starsLevel_21 = 0, starsLevel_22 = 0, starsLevel_23 = 0, starsLevel_24 = 0, starsLevel_25 = 0,
        starsLevel_26 = 0, starsLevel_27 = 0, starsLevel_28 = 0, starsLevel_29 = 0, starsLevel_30 = 0;
    int starsLevel_31 = 0, starsLevel_32 = 0, starsLevel_33 = 0, starsLevel_34 = 0, starsLevel_35 = 0,
        starsLevel_36 = 0, starsLevel_37 = 0, starsLevel_38 = 0, starsLevel_39 = 0, starsLevel_40 = 0;
    int starsLevel_41 = 0, starsLevel_42 = 0, starsLevel_43 = 0, starsLevel_44 = 0, starsLevel_45 = 0,
        starsLevel_46 = 0, starsLevel_47 = 0, starsLevel_48 = 0, starsLevel_49 = 0, starsLevel_50 = 0;
    int starsLevel_51 = 0, starsLevel_52 = 0, starsLevel_53 = 0, starsLevel_54 = 0, starsLevel_55 = 0,
        starsLevel_56 = 0, starsLevel_57 = 0, starsLevel_58 = 0, starsLevel_59 = 0, starsLevel_60 = 0;
    int levelsUnlocked = 1;
    int gemsOwned = 0;
    bool superPlayer = false;
    bool PyjamasUnlocked = false;
    bool PirateUnlocked = false;
    bool BearUnlocked = false;
    bool GentlemanUnlocked = false;
    bool NinjaUnlocked = false;
    int skinSelected = 0;
    bool IsSoundEnabled = true;
    bool playerRated = false;

    static constexpr int kMaxGems = 999999999;
    static constexpr int kMaxStars = 3;
    static constexpr int kSkinCount = 6;  // the default and five to buy

    void Awake() override;

    void LoadGameData();
    void SetStarsLevel(int level, int stars);
    int GetStarsLevel(int level) const;
    void UnlockLevel();
    void AddGem(int gemNum);
    void ReduceGem(int gemNum);
    void PlayerToSuper();
    void PlayerToNormal();
    void unlockPyjamas();
    void unlockPirate();
    void unlockBear();
    void unlockGentleman();
    void unlockNinja();
    void SelectSkin(int skinNum);
    void TurnSound();
    void PlayerRates();

private:
    int* starsField(int level);
    void write(const char* key, int value);
    void writeFlag(const char* key, bool& field, bool value);
    void flush();
};
