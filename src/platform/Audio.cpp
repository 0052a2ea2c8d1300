/*
 * Keeps a silent model of sounding voices and, on top of any output, the player that drives them.
 * AudioPlayer holds only voice ids: m_voice for its own clip, 0 when there is none, and a list of
 * one-shots with their scales. Each volume it sends is recomputed from its own volume, the scale,
 * the mute flag and the group's gain. NullAudioOutput logs the calls as events and ends one-shots
 * by counting down in update.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "platform/Engine.h"

namespace leap {

VoiceId NullAudioOutput::play(std::string_view clip, float volume, bool loop) {
    VoiceId id = m_next++;
    float length = 0.5f;
    // No break: when a clip's length was set more than once, the latest entry wins.
    for (const auto& [name, seconds] : m_lengths)
        if (name == clip) length = seconds;
    m_voices.push_back({id, std::string(clip), loop, false, volume, length});
    m_events.push_back({"play", std::string(clip), volume, loop});
    return id;
}

const NullAudioOutput::Voice* NullAudioOutput::findVoice(VoiceId id) const {
    for (auto& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

void NullAudioOutput::stop(VoiceId voice) {
    // Logged before the erase, which takes the clip's name with it; an unknown or ended voice logs
    // nothing.
    if (auto* v = findVoice(voice)) m_events.push_back({"stop", v->clip, 0.0f, v->loop});
    std::erase_if(m_voices, [&](const Voice& v) { return v.id == voice; });
}

void NullAudioOutput::pause(VoiceId voice) {
    for (auto& v : m_voices)
        if (v.id == voice) {
            v.paused = true;
            m_events.push_back({"pause", v.clip, 0.0f, v.loop});
        }
}

void NullAudioOutput::resume(VoiceId voice) {
    for (auto& v : m_voices)
        if (v.id == voice) {
            v.paused = false;
            m_events.push_back({"resume", v.clip, 0.0f, v.loop});
        }
}

void NullAudioOutput::setVolume(VoiceId voice, float volume) {
    for (auto& v : m_voices)
        if (v.id == voice) {
            v.volume = volume;
            m_events.push_back({"volume", v.clip, volume, v.loop});
        }
}

float NullAudioOutput::volumeOf(VoiceId voice) const {
    auto* v = findVoice(voice);
    return v ? v->volume : 0.0f;
}

void NullAudioOutput::suspend(bool suspended) {
    if (m_suspended == suspended) return;
    m_suspended = suspended;
    m_events.push_back({suspended ? "suspend" : "unsuspend", "", 0.0f, false});
}

void NullAudioOutput::update(float dt) {
    // Suspension stops the countdown without marking voices paused, so isPlaying still holds for
    // them.
    if (m_suspended) return;
    for (auto& v : m_voices)
        if (!v.loop && !v.paused) v.remaining -= dt;
    // A 0.5 second one-shot with frames of 0.3 goes to 0.2, then to -0.1, and is dropped in the
    // second.
    std::erase_if(m_voices, [](const Voice& v) { return !v.loop && v.remaining <= 0.0f; });
}

void NullAudioOutput::setClipLength(std::string_view clip, float seconds) {
    m_lengths.emplace_back(std::string(clip), seconds);
}

bool NullAudioOutput::isPlaying(VoiceId voice) const {
    auto* v = findVoice(voice);
    return v && !v->paused;
}

AudioPlayer::~AudioPlayer() = default;

AudioOutput& AudioPlayer::output() const { return gameObject().engine().audio(); }

float AudioPlayer::gain() const { return gameObject().engine().audioGain(group); }

void AudioPlayer::prune() {
    // A paused voice also reports that it is not playing, so nothing is dropped during a pause;
    // otherwise unPause would have no one-shots to resume.
    std::erase_if(m_oneShots, [&](const OneShot& s) { return !m_paused && !output().isPlaying(s.voice); });
}

void AudioPlayer::applyVolume() {
    prune();
    if (m_voice) output().setVolume(m_voice, effective(1.0f));
    // With volume 0.5, scale 0.5 and gain 0.5, a one-shot is sent 0.125.
    for (const auto& s : m_oneShots) output().setVolume(s.voice, effective(s.scale));
}

void AudioPlayer::setVolume(float volume) {
    m_volume = clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

void AudioPlayer::setMute(bool mute) {
    if (m_mute == mute) return;
    m_mute = mute;
    applyVolume();
}

void AudioPlayer::play() {
    // The old voice's id is about to be overwritten, after which a loop could no longer be stopped
    // from here.
    if (m_voice) output().stop(m_voice);
    m_voice = clip.empty() ? 0 : output().play(clip, effective(1.0f), loop);
    // Playing does not lift a pause: the new voice is held until unPause.
    if (m_paused && m_voice) output().pause(m_voice);
}

void AudioPlayer::playOneShot(std::string_view oneShot, float volumeScale) {
    if (oneShot.empty()) return;
    prune();
    // Started even when silent: a later volume change makes it heard, as with the main clip.
    VoiceId voice = output().play(oneShot, effective(volumeScale), false);
    if (m_paused) output().pause(voice);
    m_oneShots.push_back({voice, volumeScale});
}

void AudioPlayer::pause() {
    if (m_paused) return;
    // Has to come before m_paused is set, since prune drops nothing afterwards.
    prune();
    m_paused = true;
    if (m_voice) output().pause(m_voice);
    for (const auto& s : m_oneShots) output().pause(s.voice);
}

void AudioPlayer::unPause() {
    if (!m_paused) return;
    m_paused = false;
    if (m_voice) output().resume(m_voice);
    for (const auto& s : m_oneShots) output().resume(s.voice);
}

void AudioPlayer::stop() {
    if (m_voice) output().stop(m_voice);
    for (const auto& s : m_oneShots) output().stop(s.voice);
    m_oneShots.clear();
    m_voice = 0;
    // The pause ends as well, so the next play is heard at once.
    m_paused = false;
}

bool AudioPlayer::isPlaying() const { return m_voice && !m_paused && output().isPlaying(m_voice); }

// The voices belong to the output and would sound on after the player has left its object.
void AudioPlayer::onDetach() { stop(); }

}  // namespace leap
