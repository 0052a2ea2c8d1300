#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace leap::sdl {

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// One sound with its own wave, pitch path and envelope.
struct Tone {
    Wave wave = Wave::Square;
    double at = 0.0;      // start, seconds
    double length = 0.1;  // seconds
    double freq = 440.0;  // Hz; for noise, the rate the noise changes at
    double to = 0.0;      // Hz at the end of an exponential slide; 0: none
    double volume = 0.5;
    double duty = 0.5;      // square waves
    double attack = 0.002;  // seconds rising from silence
    double decay = 0.02;    // seconds falling to silence at the end
    double curve = 1.0;     // decay shape: 1 linear, higher falls faster at first
    std::vector<int> arp;   // semitone offsets cycled every arpStep seconds
    double arpStep = 0.05;
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 0.0;   // Hz
};

struct EffectDefinition {
    std::vector<Tone> tones;
    double gain = 1.0;

    // Until the last tone ends.
    double seconds() const;
};

// A line of notes on a step grid: every step is a note, a rest or a hold of the last note.
struct MusicVoice {
    static constexpr int kRest = -1;
    static constexpr int kHold = -2;

    Tone instrument;          // wave, volume and envelope; pitch and timing come from steps
    double noteLength = 0.0;  // seconds cap on each note (drums); 0: as long as written
    double slide = 0.0;       // semitones each note slides over its length (kicks, drops)
    std::vector<int> steps;   // MIDI note numbers, kRest or kHold
};

struct MusicDefinition {
    double tempo = 120.0;  // beats per minute
    int stepsPerBeat = 4;
    double gain = 1.0;
    std::vector<MusicVoice> voices;

    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    // The longest voice; shorter ones repeat to fill it.
    std::size_t lengthInSteps() const;
};

// One sounding note of a voice, as the step grid places it.
struct MusicNote {
    double at = 0.0;      // seconds from the start of the track
    double length = 0.0;  // seconds
    double freq = 0.0;
    double to = 0.0;  // Hz at the end of the voice's slide; 0: none
};

// One tone sample by sample, from its own start. The same code serves the full render and the
// music stream, so both give the same samples.
class ToneOscillator {
public:
    // `shape` gives wave, envelope and modulation and must outlive the oscillator; pitch and
    // length are the note's own.
    ToneOscillator(const Tone& shape, double freq, double to, double length, int sampleRate);

    // Zero for a silent or empty tone.
    std::size_t count() const { return m_count; }
    bool done() const { return m_i >= m_count; }
    // The next sample, before the mix's gain and limit.
    double next();

private:
    const Tone* m_shape;
    double m_freq;
    double m_length;
    double m_slideRatio;
    int m_rate;
    std::size_t m_count = 0;
    std::size_t m_i = 0;
    double m_phase = 0.0;
    std::uint16_t m_lfsr = 0x7fff;
    double m_noise = 1.0;
};

// Definitions into 16-bit mono samples. Deterministic: the same definition always gives
// the same samples; the mix is limited to full scale instead of wrapping.
class Synth {
public:
    static constexpr int kSampleRate = 44100;

    static std::vector<std::int16_t> renderEffect(const EffectDefinition& effect,
                                                  int sampleRate = kSampleRate);
    static std::vector<std::int16_t> renderMusic(const MusicDefinition& music, int sampleRate = kSampleRate);

    // The note starting at `step` of the voice, nothing on a rest or hold.
    static std::optional<MusicNote> noteAt(const MusicDefinition& music, const MusicVoice& voice,
                                           std::size_t step);
    // Samples in one pass of the track.
    static std::size_t musicLength(const MusicDefinition& music, int sampleRate);

    static double midiToHz(double note);
    // A mixed sample at full scale 1 into PCM: gained, then limited rather than wrapped.
    static std::int16_t toPcm(float mixed, double gain);

private:
    friend class EffectRender;
    static void addTone(std::vector<float>& mix, const Tone& tone, int sampleRate);
    static std::vector<std::int16_t> toPcm(const std::vector<float>& mix, double gain);
};

// An effect rendered a tone at a time, for a caller that must not spend a whole render at
// once; the samples are Synth::renderEffect's. The definition must outlive the render.
class EffectRender {
public:
    EffectRender(const EffectDefinition& effect, int sampleRate) : m_effect(&effect), m_rate(sampleRate) {}

    bool done() const { return m_next >= m_effect->tones.size(); }
    // Mixes in the next tone.
    void step();
    // The effect's samples, once done.
    std::vector<std::int16_t> samples() const { return Synth::toPcm(m_mix, m_effect->gain); }

private:
    const EffectDefinition* m_effect;
    int m_rate;
    std::size_t m_next = 0;
    std::vector<float> m_mix;
};

}  // namespace leap::sdl
