#include "platform/sdl/SoundBank.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace leap::sdl {

namespace {

using nlohmann::json;

// Field readers: a missing field keeps the default, a wrong one sets the error.
struct Reader {
    const json& j;
    std::string where;
    std::string& error;

    bool ok() const { return error.empty(); }
    void fail(const std::string& field, const std::string& what) {
        if (error.empty()) error = where + (field.empty() ? "" : "." + field) + ": " + what;
    }

    void number(const char* field, double& out, double lo, double hi) {
        if (!j.contains(field)) return;
        const json& v = j.at(field);
        if (!v.is_number()) return fail(field, "want a number");
        double d = v.get<double>();
        if (d < lo || d > hi) return fail(field, "out of range " + num(lo) + " to " + num(hi));
        out = d;
    }

    // Hz as a number, or a note name.
    void pitch(const char* field, double& out) {
        if (!j.contains(field)) return;
        const json& v = j.at(field);
        if (v.is_number()) {
            double d = v.get<double>();
            if (d <= 0.0 || d > 40000.0) return fail(field, "out of range 0 to 40000 Hz");
            out = d;
        } else if (v.is_string()) {
            auto note = SoundBank::parseNote(v.get<std::string>());
            if (!note) return fail(field, "bad note '" + v.get<std::string>() + "'");
            out = Synth::midiToHz(*note);
        } else {
            fail(field, "want Hz or a note name");
        }
    }

    void wave(Wave& out) {
        if (!j.contains("wave")) return;
        const json& v = j.at("wave");
        static const std::map<std::string, Wave> names{{"square", Wave::Square},
                                                       {"triangle", Wave::Triangle},
                                                       {"saw", Wave::Saw},
                                                       {"sine", Wave::Sine},
                                                       {"noise", Wave::Noise}};
        auto it = v.is_string() ? names.find(v.get<std::string>()) : names.end();
        if (it == names.end()) return fail("wave", "want square, triangle, saw, sine or noise");
        out = it->second;
    }

    void instrument(Tone& t) {
        wave(t.wave);
        number("volume", t.volume, 0.0, 1.0);
        number("duty", t.duty, 0.01, 0.99);
        number("attack", t.attack, 0.0, 10.0);
        number("decay", t.decay, 0.0, 30.0);
        number("curve", t.curve, 0.1, 8.0);
        number("vibrato", t.vibratoDepth, 0.0, 12.0);
        number("vibratoRate", t.vibratoRate, 0.0, 50.0);
    }

    static std::string num(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }
};

void checkKeys(Reader& r, std::initializer_list<const char*> known) {
    for (const auto& item : r.j.items()) {
        const std::string& key = item.key();
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) == known.end())
            return r.fail(key, "unknown field");
    }
}

std::optional<json> readJson(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        error = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<int> SoundBank::parseNote(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int note = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++note;
        ++i;
    } else if (name[i] == 'b') {
        --note;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    return note + 12 * (name[i] - '0' + 1);
}

std::optional<EffectDefinition> SoundBank::parseEffect(const json& j, const std::string& where,
                                                       std::string& error) {
    Reader r{j, where, error};
    if (!j.is_object()) {
        r.fail("", "want an object with \"tones\"");
        return std::nullopt;
    }
    checkKeys(r, {"gain", "tones"});
    EffectDefinition e;
    r.number("gain", e.gain, 0.0, 4.0);
    if (!j.contains("tones") || !j.at("tones").is_array() || j.at("tones").empty())
        r.fail("tones", "want a list of tones");
    if (!r.ok()) return std::nullopt;
    const json& tones = j.at("tones");
    for (std::size_t i = 0; i < tones.size(); ++i) {
        Reader t{tones[i], where + ".tones[" + std::to_string(i) + "]", error};
        if (!tones[i].is_object()) {
            t.fail("", "want an object");
            return std::nullopt;
        }
        checkKeys(t, {"wave", "at", "length", "freq", "to", "volume", "duty", "attack", "decay", "curve",
                      "arp", "arpStep", "vibrato", "vibratoRate"});
        Tone tone;
        t.instrument(tone);
        t.number("at", tone.at, 0.0, 30.0);
        t.number("length", tone.length, 0.001, 30.0);
        t.pitch("freq", tone.freq);
        t.pitch("to", tone.to);
        t.number("arpStep", tone.arpStep, 0.001, 10.0);
        if (tones[i].contains("arp")) {
            const json& arp = tones[i].at("arp");
            if (!arp.is_array()) t.fail("arp", "want a list of semitones");
            for (const auto& a : arp) {
                if (!a.is_number_integer() || a.get<int>() < -48 || a.get<int>() > 48) {
                    t.fail("arp", "want whole semitones between -48 and 48");
                    break;
                }
                tone.arp.push_back(a.get<int>());
            }
        }
        if (!t.ok()) return std::nullopt;
        e.tones.push_back(std::move(tone));
    }
    return e;
}

std::optional<MusicDefinition> SoundBank::parseMusic(const json& j, const std::string& where,
                                                     std::string& error) {
    Reader r{j, where, error};
    if (!j.is_object()) {
        r.fail("", "want an object with \"tempo\" and \"voices\"");
        return std::nullopt;
    }
    checkKeys(r, {"tempo", "stepsPerBeat", "gain", "voices", "comment"});
    MusicDefinition m;
    r.number("tempo", m.tempo, 20.0, 400.0);
    double spb = m.stepsPerBeat;
    r.number("stepsPerBeat", spb, 1.0, 16.0);
    m.stepsPerBeat = static_cast<int>(spb);
    r.number("gain", m.gain, 0.0, 4.0);
    if (!j.contains("voices") || !j.at("voices").is_array() || j.at("voices").empty())
        r.fail("voices", "want a list of voices");
    if (!r.ok()) return std::nullopt;
    const json& voices = j.at("voices");
    for (std::size_t i = 0; i < voices.size(); ++i) {
        Reader v{voices[i], where + ".voices[" + std::to_string(i) + "]", error};
        if (!voices[i].is_object()) {
            v.fail("", "want an object");
            return std::nullopt;
        }
        checkKeys(v, {"name", "wave", "volume", "duty", "attack", "decay", "curve", "vibrato", "vibratoRate",
                      "noteLength", "slide", "transpose", "pattern"});
        MusicVoice voice;
        v.instrument(voice.instrument);
        v.number("noteLength", voice.noteLength, 0.0, 30.0);
        v.number("slide", voice.slide, -48.0, 48.0);
        double transpose = 0.0;
        v.number("transpose", transpose, -48.0, 48.0);
        const json* pattern = voices[i].contains("pattern") ? &voices[i].at("pattern") : nullptr;
        if (!pattern || !pattern->is_array() || pattern->empty()) v.fail("pattern", "want a list of bars");
        if (!v.ok()) return std::nullopt;
        for (std::size_t b = 0; b < pattern->size(); ++b) {
            const json& bar = (*pattern)[b];
            std::string field = "pattern[" + std::to_string(b) + "]";
            if (!bar.is_string()) {
                v.fail(field, "want a string of steps");
                return std::nullopt;
            }
            std::istringstream tokens(bar.get<std::string>());
            std::string tok;
            while (tokens >> tok) {
                if (tok == ".") {
                    voice.steps.push_back(MusicVoice::kRest);
                } else if (tok == "-") {
                    voice.steps.push_back(MusicVoice::kHold);
                } else if (auto note = parseNote(tok)) {
                    voice.steps.push_back(*note + static_cast<int>(transpose));
                } else {
                    v.fail(field, "bad step '" + tok + "' (want a note such as C5 or F#3, '.' or '-')");
                    return std::nullopt;
                }
            }
        }
        m.voices.push_back(std::move(voice));
    }
    std::size_t total = m.lengthInSteps();
    for (std::size_t i = 0; i < m.voices.size(); ++i)
        if (m.voices[i].steps.empty() || total % m.voices[i].steps.size() != 0) {
            r.fail("voices[" + std::to_string(i) + "].pattern", std::to_string(m.voices[i].steps.size()) +
                                                                    " steps do not divide the track's " +
                                                                    std::to_string(total));
            return std::nullopt;
        }
    return m;
}

std::vector<std::string> SoundBank::load(const std::filesystem::path& audioDir, int sampleRate) {
    std::vector<std::string> errors;
    std::error_code ec;
    auto effectsPath = audioDir / "effects.json";
    if (std::filesystem::exists(effectsPath, ec)) {
        std::string error;
        if (auto j = readJson(effectsPath, error); j && j->is_object()) {
            for (const auto& [name, def] : j->items()) {
                error.clear();
                if (auto e = parseEffect(def, effectsPath.string() + ": " + name, error))
                    m_clips[name] = Clip{Synth::renderEffect(*e, sampleRate), false};
                else
                    errors.push_back(error);
            }
        } else {
            errors.push_back(error.empty() ? effectsPath.string() + ": want an object of effects" : error);
        }
    }
    auto musicDir = audioDir / "music";
    if (std::filesystem::is_directory(musicDir, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(musicDir, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::string error;
            auto j = readJson(path, error);
            std::optional<MusicDefinition> m;
            if (j) m = parseMusic(*j, path.string() + ": " + path.stem().string(), error);
            if (m)
                m_clips[path.stem().string()] = Clip{Synth::renderMusic(*m, sampleRate), true};
            else
                errors.push_back(error);
        }
    }
    return errors;
}

const std::vector<std::int16_t>* SoundBank::samples(std::string_view name) const {
    auto it = m_clips.find(name);
    return it == m_clips.end() ? nullptr : &it->second.samples;
}

bool SoundBank::isMusic(std::string_view name) const {
    auto it = m_clips.find(name);
    return it != m_clips.end() && it->second.music;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : m_clips) out.push_back(name);
    return out;
}

}  // namespace leap::sdl
