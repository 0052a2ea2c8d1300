/*
 * Computes effects and music as 16-bit samples from tone definitions. ToneOscillator produces one
 * tone sample by sample, and Synth::addTone adds it into a float mix, where overlapping tones sum
 * freely; toPcm applies gain and the limit only at the end. Effects go through EffectRender a tone
 * at a time, while renderMusic turns each voice's steps into notes with noteAt and plays them on
 * the voice's instrument.
 */
#include "platform/sdl/Synth.h"

#include <algorithm>
#include <cmath>

namespace leap::sdl {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rise and fall multiply, so a tone too short for both still starts and ends quietly. With length
// 0.1, decay 0.02 and t 0.09, half the decay is left: curve 1 gives 0.5, curve 2 gives 0.25.
double envelope(const Tone& tone, double length, double t) {
    double env = tone.attack > 0.0 ? std::min(1.0, t / tone.attack) : 1.0;
    double left = length - t;
    double decay = std::max(tone.decay, 0.002);  // never end on a click
    if (left < decay) env *= std::pow(std::max(0.0, left / decay), tone.curve);
    return env;
}

}  // namespace

double EffectDefinition::seconds() const {
    double end = 0.0;
    // Tones may overlap and come in any order, so the last listed need not end last.
    for (const Tone& t : tones) end = std::max(end, t.at + t.length);
    return end;
}

std::size_t MusicDefinition::lengthInSteps() const {
    std::size_t n = 0;
    for (const auto& v : voices) n = std::max(n, v.steps.size());
    return n;
}

double Synth::midiToHz(double note) {
    // Note 69 is A at 440 Hz and 12 semitones double the frequency, so note 81 is 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

ToneOscillator::ToneOscillator(const Tone& shape, double freq, double to, double length, int sampleRate)
    : m_shape(&shape),
      m_freq(freq),
      m_length(length),
      m_slideRatio(to > 0.0 ? to / freq : 1.0),
      m_rate(sampleRate) {
    // Otherwise the count stays 0 and done() is true from the start.
    if (length > 0.0 && shape.volume > 0.0)
        m_count = static_cast<std::size_t>(std::llround(length * sampleRate));
}

double ToneOscillator::next() {
    const Tone& tone = *m_shape;
    double t = static_cast<double>(m_i++) / m_rate;
    double f = m_freq;
    // Equal times give equal pitch ratios: from 440 to 220 Hz the halfway point is about 311 Hz,
    // not 330.
    if (m_slideRatio != 1.0) f *= std::pow(m_slideRatio, t / m_length);
    if (!tone.arp.empty() && tone.arpStep > 0.0) {
        // With offsets 0, 4, 7 and a step of 0.05, t = 0.12 picks the third, seven semitones up.
        auto k = static_cast<std::size_t>(t / tone.arpStep) % tone.arp.size();
        f *= std::pow(2.0, tone.arp[k] / 12.0);
    }
    if (tone.vibratoDepth != 0.0)
        f *= std::pow(2.0, tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12.0);

    // Phase is summed up, not computed as f * t, so a changing pitch bends the wave without a
    // jump.
    m_phase += f / m_rate;
    double s = 0.0;
    switch (tone.wave) {
        case Wave::Square:
            s = (m_phase - std::floor(m_phase)) < tone.duty ? 1.0 : -1.0;
            break;
        case Wave::Triangle:
            s = 4.0 * std::fabs((m_phase - std::floor(m_phase)) - 0.5) - 1.0;
            break;
        case Wave::Saw:
            s = 2.0 * (m_phase - std::floor(m_phase)) - 1.0;
            break;
        case Wave::Sine:
            s = std::sin(kTwoPi * m_phase);
            break;
        case Wave::Noise:
            // A 15-bit shift register clocked at the tone's frequency: hiss high, rumble low.
            while (m_phase >= 1.0) {
                m_phase -= 1.0;
                // The two lowest bits feed back into bit 14. Starting from a nonzero value, the
                // register never reaches zero, where it would stick. At 44100 samples a second,
                // 8820 Hz clocks it every fifth sample.
                std::uint16_t bit = static_cast<std::uint16_t>((m_lfsr ^ (m_lfsr >> 1)) & 1u);
                m_lfsr = static_cast<std::uint16_t>((m_lfsr >> 1) | (bit << 14));
                m_noise = (m_lfsr & 1u) ? 1.0 : -1.0;
            }
            s = m_noise;
            break;
    }
    // Keeps the phase small so long tones lose no precision; the noise loop has already done so.
    if (tone.wave != Wave::Noise && m_phase >= 1.0) m_phase -= std::floor(m_phase);
    return s * envelope(tone, m_length, t) * tone.volume;
}

void Synth::addTone(std::vector<float>& mix, const Tone& tone, int sampleRate) {
    if (tone.length <= 0.0 || tone.volume <= 0.0) return;
    ToneOscillator osc(tone, tone.freq, tone.to, tone.length, sampleRate);
    auto start = static_cast<std::size_t>(std::llround(tone.at * sampleRate));
    // The mix only grows here, so a tone ending earlier cuts nothing off.
    if (mix.size() < start + osc.count()) mix.resize(start + osc.count(), 0.0f);
    for (std::size_t i = 0; i < osc.count(); ++i) mix[start + i] += static_cast<float>(osc.next());
}

std::int16_t Synth::toPcm(float mixed, double gain) {
    double v = std::clamp(mixed * gain, -1.0, 1.0);
    // Full scale is 32767 both ways; -32768 is never produced.
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

std::vector<std::int16_t> Synth::toPcm(const std::vector<float>& mix, double gain) {
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) out[i] = toPcm(mix[i], gain);
    return out;
}

std::vector<std::int16_t> Synth::renderEffect(const EffectDefinition& effect, int sampleRate) {
    EffectRender render(effect, sampleRate);
    while (!render.done()) render.step();
    return render.samples();
}

void EffectRender::step() {
    if (done()) return;
    Synth::addTone(m_mix, m_effect->tones[m_next++], m_rate);
}

std::optional<MusicNote> Synth::noteAt(const MusicDefinition& music, const MusicVoice& voice,
                                       std::size_t step) {
    const std::size_t n = voice.steps.size();
    const std::size_t total = music.lengthInSteps();
    if (n == 0 || step >= total) return std::nullopt;
    // A shorter voice repeats: with four steps, step 6 reads index 2.
    int note = voice.steps[step % n];
    // Rests and holds are both negative.
    if (note < 0) return std::nullopt;
    // Holds are counted across the voice's repeat but not past the track's end. At tempo 120 with
    // 4 steps per beat, a note and one hold last 0.25 seconds.
    std::size_t held = 1;
    while (step + held < total && voice.steps[(step + held) % n] == MusicVoice::kHold) ++held;
    const double stepSeconds = music.stepSeconds();
    MusicNote out;
    out.at = static_cast<double>(step) * stepSeconds;
    out.length = static_cast<double>(held) * stepSeconds;
    if (voice.noteLength > 0.0) out.length = std::min(out.length, voice.noteLength);
    out.freq = midiToHz(note);
    out.to = voice.slide != 0.0 ? midiToHz(note + voice.slide) : 0.0;
    return out;
}

std::size_t Synth::musicLength(const MusicDefinition& music, int sampleRate) {
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(music.lengthInSteps()) * music.stepSeconds() * sampleRate));
}

std::vector<std::int16_t> Synth::renderMusic(const MusicDefinition& music, int sampleRate) {
    const std::size_t total = music.lengthInSteps();
    std::vector<float> mix(musicLength(music, sampleRate), 0.0f);
    for (const MusicVoice& voice : music.voices) {
        for (std::size_t i = 0; i < total; ++i) {
            auto note = noteAt(music, voice, i);
            if (!note) continue;
            // A copy, so that the voice keeps its instrument while pitch and timing are replaced
            // for this note.
            Tone tone = voice.instrument;
            tone.at = note->at;
            tone.length = note->length;
            tone.freq = note->freq;
            tone.to = note->to;
            addTone(mix, tone, sampleRate);
        }
    }
    // A loop plays its exact length; nothing rings past the end into the restart.
    mix.resize(musicLength(music, sampleRate));
    return toPcm(mix, music.gain);
}

}  // namespace leap::sdl
