#include "platform/sdl/Synth.h"

#include <algorithm>
#include <cmath>

namespace leap::sdl {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double envelope(const Tone& tone, double t) {
    double env = tone.attack > 0.0 ? std::min(1.0, t / tone.attack) : 1.0;
    double left = tone.length - t;
    double decay = std::max(tone.decay, 0.002);  // never end on a click
    if (left < decay) env *= std::pow(std::max(0.0, left / decay), tone.curve);
    return env;
}

}  // namespace

std::size_t MusicDefinition::lengthInSteps() const {
    std::size_t n = 0;
    for (const auto& v : voices) n = std::max(n, v.steps.size());
    return n;
}

double Synth::midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void Synth::addTone(std::vector<float>& mix, const Tone& tone, int sampleRate) {
    if (tone.length <= 0.0 || tone.volume <= 0.0) return;
    auto start = static_cast<std::size_t>(std::llround(tone.at * sampleRate));
    auto count = static_cast<std::size_t>(std::llround(tone.length * sampleRate));
    if (mix.size() < start + count) mix.resize(start + count, 0.0f);

    double phase = 0.0;
    std::uint16_t lfsr = 0x7fff;
    double noise = 1.0;
    double slideRatio = tone.to > 0.0 ? tone.to / tone.freq : 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double f = tone.freq;
        if (slideRatio != 1.0) f *= std::pow(slideRatio, t / tone.length);
        if (!tone.arp.empty() && tone.arpStep > 0.0) {
            auto k = static_cast<std::size_t>(t / tone.arpStep) % tone.arp.size();
            f *= std::pow(2.0, tone.arp[k] / 12.0);
        }
        if (tone.vibratoDepth != 0.0)
            f *= std::pow(2.0, tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12.0);

        phase += f / sampleRate;
        double s = 0.0;
        switch (tone.wave) {
            case Wave::Square:
                s = (phase - std::floor(phase)) < tone.duty ? 1.0 : -1.0;
                break;
            case Wave::Triangle:
                s = 4.0 * std::fabs((phase - std::floor(phase)) - 0.5) - 1.0;
                break;
            case Wave::Saw:
                s = 2.0 * (phase - std::floor(phase)) - 1.0;
                break;
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Noise:
                // A 15-bit shift register clocked at the tone's frequency: hiss high, rumble low.
                while (phase >= 1.0) {
                    phase -= 1.0;
                    std::uint16_t bit = static_cast<std::uint16_t>((lfsr ^ (lfsr >> 1)) & 1u);
                    lfsr = static_cast<std::uint16_t>((lfsr >> 1) | (bit << 14));
                    noise = (lfsr & 1u) ? 1.0 : -1.0;
                }
                s = noise;
                break;
        }
        if (tone.wave != Wave::Noise && phase >= 1.0) phase -= std::floor(phase);
        mix[start + i] += static_cast<float>(s * envelope(tone, t) * tone.volume);
    }
}

std::vector<std::int16_t> Synth::toPcm(const std::vector<float>& mix, double gain) {
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double v = std::clamp(mix[i] * gain, -1.0, 1.0);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
    return out;
}

std::vector<std::int16_t> Synth::renderEffect(const EffectDefinition& effect, int sampleRate) {
    std::vector<float> mix;
    for (const Tone& t : effect.tones) addTone(mix, t, sampleRate);
    return toPcm(mix, effect.gain);
}

std::vector<std::int16_t> Synth::renderMusic(const MusicDefinition& music, int sampleRate) {
    const std::size_t total = music.lengthInSteps();
    const double step = music.stepSeconds();
    std::vector<float> mix(static_cast<std::size_t>(std::llround(total * step * sampleRate)), 0.0f);
    for (const MusicVoice& voice : music.voices) {
        const std::size_t n = voice.steps.size();
        if (n == 0) continue;
        for (std::size_t i = 0; i < total; ++i) {
            int note = voice.steps[i % n];
            if (note < 0) continue;
            std::size_t held = 1;
            while (i + held < total && voice.steps[(i + held) % n] == MusicVoice::kHold) ++held;
            Tone tone = voice.instrument;
            tone.at = static_cast<double>(i) * step;
            tone.length = static_cast<double>(held) * step;
            if (voice.noteLength > 0.0) tone.length = std::min(tone.length, voice.noteLength);
            tone.freq = midiToHz(note);
            tone.to = voice.slide != 0.0 ? midiToHz(note + voice.slide) : 0.0;
            addTone(mix, tone, sampleRate);
        }
    }
    // A loop plays its exact length; nothing rings past the end into the restart.
    mix.resize(static_cast<std::size_t>(std::llround(total * step * sampleRate)));
    return toPcm(mix, music.gain);
}

}  // namespace leap::sdl
