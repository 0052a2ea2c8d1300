/*
 * Loads the options in the one surviving manager and puts them into force, again after each save;
 * other behaviours read them through currentOptions.
 */
#include "core/OptionsManager.h"

#include "core/SingleInstance.h"
#include "platform/Engine.h"

void OptionsManager::Awake() {
    instance = claimSingleInstance(*this);
    // A copy that lost the claim stops here, or its default options would be applied over those in
    // force.
    if (instance != this) return;
    options = GameOptions::load(engine().dataStore(GameOptions::kOptionsFile), engine().log());
    apply();
}

void OptionsManager::Save() {
    options.save(engine().dataStore(GameOptions::kOptionsFile));
    apply();
}

void OptionsManager::apply() {
    engine().setAudioGain(leap::AudioGroup::Music, static_cast<float>(options.musicVolume) / 100.0f);
    engine().setAudioGain(leap::AudioGroup::Effects, static_cast<float>(options.effectsVolume) / 100.0f);
    engine().input().setBindings(options.bindings);
    // A window the player made full screen with F11 stays so until the option is used.
    if (options.fullScreen != m_fullScreenApplied) {
        // The flag starts false, so a windowed start makes no platform call.
        m_fullScreenApplied = options.fullScreen;
        if (auto* platform = engine().services().platform.get()) platform->setFullScreen(options.fullScreen);
    }
}

const GameOptions& currentOptions(const leap::Behaviour& from) {
    static const GameOptions defaults;
    const auto* manager = from.scene().findObjectOfType<OptionsManager>();
    // Reading through `instance` leads from a copy being removed to the survivor.
    return manager && manager->instance ? manager->instance->options : defaults;
}
