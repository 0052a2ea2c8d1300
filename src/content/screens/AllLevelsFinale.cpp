#include "content/screens/AllLevelsFinale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/PlayerAnimation.h"
#include "content/screens/UiBuild.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/UI.h"

namespace {

using leap::GameObject;
using leap::Scene;
using leap::Vec2;
using uibuild::centred;

constexpr float kIntro = 3.6f;     // the entrance, before the celebration loops
constexpr float kPanelIn = 0.35f;  // the panel fading in
constexpr float kStarsAt = 0.4f;   // the first star, the next ones 0.3 s apart
constexpr float kStarPop = 0.4f;
constexpr float kCountFrom = 0.5f;  // the count of levels rising to sixty
constexpr float kCountTo = 2.3f;
constexpr float kButtonAt = 2.6f;  // the button, faded in over 0.4 s
constexpr float kHop = 0.6f;       // one hop of the hero
// Fireworks: a burst every 0.6 s from five places in turn, the pattern repeating every 3 s.
constexpr int kBursts = 5;
constexpr int kSparksPerBurst = 16;
constexpr float kBurstGap = 0.6f;
constexpr float kFirstBurst = 0.3f;
constexpr float kPattern = kBursts * kBurstGap;
constexpr float kSparkLife = 1.3f;
constexpr float kFlashLife = 0.35f;  // the glow where a burst opens
constexpr float kGravity = 380.0f;   // canvas units per second squared
constexpr int kLevels = 60;
constexpr float kStarSize = 110.0f;
constexpr float kTitleY = 180.0f;
constexpr float kHeroGround = -130.0f;  // the hero's centre at rest
const leap::Color kNightSky{0.06f, 0.05f, 0.14f, 0.88f};
constexpr float kPi = 3.14159265f;

const std::array<Vec2, kBursts> kBurstAt{Vec2{-500, 220}, Vec2{500, 200}, Vec2{0, 300}, Vec2{-520, -160},
                                         Vec2{520, -140}};

struct Spark {
    leap::UIRect* rect;
    leap::Image* image;
    Vec2 velocity;
    float delay;  // from the pattern's start to its burst
    Vec2 from;
};

// Every widget of the finale, posed from the time since it began: the clip of the entrance
// and the loop after it both call pose, so the loop carries on where the entrance ends.
struct Finale {
    GameObject* figures = nullptr;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    leap::UIRect* title = nullptr;
    leap::Text* titleText = nullptr;
    leap::Text* count = nullptr;
    std::array<leap::UIRect*, 3> stars{};
    leap::UIRect* hero = nullptr;
    leap::Image* heroImage = nullptr;
    std::string heroSheet;
    leap::UIRect* coin = nullptr;
    leap::Image* coinImage = nullptr;
    GameObject* button = nullptr;
    std::vector<Spark> sparks;
    std::array<leap::Image*, kBursts> flashes{};
    uibuild::BaseAlpha alpha;

    void pose(float t);

private:
    void poseHero(float t);
    void poseSparks(float t);
};

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Up from the ground and back over one hop, 0 at both ends.
float hopHeight(float phase, float height) {
    return 4.0f * height * phase * (1.0f - phase);
}

void Finale::pose(float t) {
    figures->setActive(false);
    root->setActive(true);
    uibuild::scaleAlpha(*panel, clamp01(t / kPanelIn), alpha);
    const float drop = 1.0f - clamp01(t / kPanelIn);
    title->position.y = kTitleY + 40.0f * drop * drop;
    // Gold, glinting white now and then once the count is full.
    const float glint = t < kCountTo ? 0.0f : std::pow(0.5f + 0.5f * std::sin(2.0f * kPi * t / 1.5f), 6.0f);
    titleText->color = {1.0f, 0.85f + 0.15f * glint, 0.25f + 0.75f * glint, titleText->color.a};

    for (std::size_t i = 0; i < stars.size(); ++i) {
        const float k = clamp01((t - kStarsAt - 0.3f * static_cast<float>(i)) / kStarPop);
        // Grows past its size and settles.
        const float s = k < 0.6f ? 1.3f * k / 0.6f : 1.3f - 0.3f * (k - 0.6f) / 0.4f;
        stars[i]->size = {kStarSize * s, kStarSize * s};
    }

    const float c = clamp01((t - kCountFrom) / (kCountTo - kCountFrom));
    const int levels = static_cast<int>(std::lround(kLevels * (1.0f - (1.0f - c) * (1.0f - c))));
    count->text = std::to_string(levels) + " / " + std::to_string(kLevels) + " LEVELS";

    button->setActive(t >= kButtonAt);
    uibuild::scaleAlpha(*button, clamp01((t - kButtonAt) / 0.4f), alpha);

    poseHero(t);
    poseSparks(t);
}

void Finale::poseHero(float t) {
    if (heroSheet.empty()) {
        // The skin the player wears, found once the scene is up.
        const GameObject* manager = root->scene().find("GameManager");
        const GameManager* gm = manager ? manager->getComponent<GameManager>() : nullptr;
        heroSheet = playerSheet(gm ? gm->skinSelected : 0, false);
    }
    const bool hopping = t >= kStarsAt;
    const float phase = std::fmod(t, kHop) / kHop;
    const float height = hopping ? hopHeight(phase, 56.0f) : 0.0f;
    hero->position.y = kHeroGround + height;
    // The star glow, gold and lilac in turn, as when the hero is invincible.
    const char* glow = std::fmod(t, 0.2f) < 0.1f ? "stara_" : "starb_";
    heroImage->sprite = heroSheet + ":" + glow + (height > 4.0f ? "jump" : "rest");
    // The coin opposite hops half a beat later and spins.
    const float coinPhase = std::fmod(t + kHop / 2.0f, kHop) / kHop;
    coin->position.y = kHeroGround - 30.0f + (hopping ? hopHeight(coinPhase, 40.0f) : 0.0f);
    coinImage->sprite = "item_coin:" + std::to_string(static_cast<int>(std::fmod(t, 0.5f) / 0.125f) % 4);
}

void Finale::poseSparks(float t) {
    for (std::size_t b = 0; b < flashes.size(); ++b) {
        const float since = t - kFirstBurst - kBurstGap * static_cast<float>(b);
        const float age = std::fmod(since, kPattern);
        const bool shown = since >= 0.0f && age < kFlashLife;
        flashes[b]->enabled = shown;
        if (!shown) continue;
        const float size = 60.0f + 420.0f * age;
        flashes[b]->gameObject().getComponent<leap::UIRect>()->size = {size, size};
        flashes[b]->color.a = 1.0f - age / kFlashLife;
    }
    for (const Spark& s : sparks) {
        const float since = t - s.delay;
        const float age = std::fmod(since, kPattern);
        const bool shown = since >= 0.0f && age < kSparkLife;
        s.image->enabled = shown;
        if (!shown) continue;
        s.rect->position = {s.from.x + s.velocity.x * age,
                            s.from.y + s.velocity.y * age - 0.5f * kGravity * age * age};
        const float fade = age / kSparkLife;
        s.image->color.a = 1.0f - fade * fade;
    }
}

}  // namespace

AllLevelsFinale buildAllLevelsFinale(Scene& scene, GameObject& root, GameObject& figures, LevelManager& lm) {
    auto f = std::make_shared<Finale>();
    f->figures = &figures;
    GameObject& finale = centred(scene, "AllLevelsFinished", &root, {0, 0}, {1280, 720});
    f->root = &finale;
    // A night sky for the fireworks, over the level.
    GameObject& night = centred(scene, "Night", &finale, {0, 0}, {1280, 720});
    night.addComponent<leap::Image>().color = kNightSky;
    GameObject& panel = centred(scene, "Panel", &finale, {0, 0}, {820, 470});
    panel.addComponent<leap::Image>().sprite = "ui_panel";
    f->panel = &panel;
    f->titleText = &uibuild::label(scene, "Text", panel, {0, kTitleY}, {780, 64}, "ALL LEVELS FINISHED!", 56,
                                   uibuild::kGold);
    f->title = f->titleText->gameObject().getComponent<leap::UIRect>();
    uibuild::label(scene, "Thanks", panel, {0, 122}, {780, 40}, "THANK YOU FOR PLAYING", 30);
    for (std::size_t i = 0; i < f->stars.size(); ++i) {
        const Vec2 at{-150.0f + 150.0f * static_cast<float>(i), 45.0f};
        auto& slot = uibuild::picture(scene, "StarSlot" + std::to_string(i + 1), panel, at,
                                      {kStarSize, kStarSize}, "ui_star:off");
        auto& star = uibuild::picture(scene, "Star" + std::to_string(i + 1), slot.gameObject(), {0, 0},
                                      {0, 0}, "ui_star:on");
        f->stars[i] = star.gameObject().getComponent<leap::UIRect>();
    }
    f->count = &uibuild::label(scene, "LevelCount", panel, {0, -45}, {500, 48}, "0 / 60 LEVELS", 40);
    f->heroImage = &uibuild::picture(scene, "Hero", panel, {-320, kHeroGround}, {96, 192}, "");
    f->hero = f->heroImage->gameObject().getComponent<leap::UIRect>();
    f->coinImage =
        &uibuild::picture(scene, "Coin", panel, {320, kHeroGround - 30.0f}, {96, 96}, "item_coin:0");
    f->coin = f->coinImage->gameObject().getComponent<leap::UIRect>();
    LevelManager* level = &lm;
    f->button =
        &uibuild::textButton(scene, kAllLevelsMenuButton, panel, {0, -165}, {300, 80}, "LEVELS", [level] {
             level->StartLoadMenu();
         }).gameObject();

    // On top of the panel: the sparks fly over its edges.
    GameObject& sky = centred(scene, "Fireworks", &finale, {0, 0}, {1280, 720});
    static const std::array<const char*, 3> kSparkArt{"ui_star:on", "item_coin:1", "ui_gem_icon"};
    static const std::array<Vec2, 3> kSparkSize{Vec2{44, 44}, Vec2{40, 40}, Vec2{40, 32}};
    for (int b = 0; b < kBursts; ++b) {
        f->flashes[static_cast<std::size_t>(b)] =
            &uibuild::picture(scene, "Flash", sky, kBurstAt[static_cast<std::size_t>(b)], {0, 0}, "ui_glow");
        f->flashes[static_cast<std::size_t>(b)]->enabled = false;
        for (int k = 0; k < kSparksPerBurst; ++k) {
            const std::size_t art = static_cast<std::size_t>(k % 3);
            auto& image = uibuild::picture(scene, "Spark", sky, {0, 0}, kSparkSize[art], kSparkArt[art]);
            image.enabled = false;
            const float angle =
                2.0f * kPi * static_cast<float>(k) / kSparksPerBurst + 0.37f * static_cast<float>(b);
            const float speed = 260.0f + 50.0f * static_cast<float>((k * 5 + b * 3) % 4);
            f->sparks.push_back({image.gameObject().getComponent<leap::UIRect>(),
                                 &image,
                                 {speed * std::cos(angle), speed * std::sin(angle) + 120.0f},
                                 kFirstBurst + kBurstGap * static_cast<float>(b),
                                 kBurstAt[static_cast<std::size_t>(b)]});
        }
    }
    finale.setActive(false);

    AllLevelsFinale clips;
    clips.intro = uibuild::timedClip(kIntro);
    clips.intro.tracks.push_back([f](GameObject&, float t) { f->pose(t); });
    clips.intro.events.push_back({0.0f, "AllLevelsFinished"});
    clips.shown = uibuild::timedClip(kPattern, true);
    clips.shown.tracks.push_back([f](GameObject&, float t) { f->pose(kIntro + t); });
    return clips;
}
