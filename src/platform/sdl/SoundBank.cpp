/*
 * Turns JSON text into effect and music definitions, reports what is wrong with the bad ones, and
 * hands the good ones out by name. load finds the files, the static parse methods check and
 * convert their text, and the results land in two maps that the lookups and render read. Within a
 * parse, nested Readers share one error string: empty means all is well so far, and the first
 * failure is the one that stays. A caller of parseEffect or parseMusic must therefore pass in an
 * empty string. Until load has run, the lookups find nothing.
 */
#include "platform/sdl/SoundBank.h"

#include <algorithm>
#include <sstream>

#include "platform/TextFile.h"

namespace leap::sdl {

namespace {

using nlohmann::json;

// Follows parseNote's sum: B is 11, the sharp adds 1 and octave 9 adds 12 * 10, giving 132. The
// lowest note that can be written, Cb0, comes to 11.
constexpr int kHighestNote = 132;  // "B#9"

// Input repeated in a message is cut, so a huge field cannot flood the log.
std::string cut(std::string_view text) {
    constexpr std::size_t kMax = 40;
    // Text of exactly 40 passes whole; 41 becomes its first 40 plus the dots, so the result never
    // exceeds 43.
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "...";
}

std::string inQuotes(std::string_view text) {
    return "'" + cut(text) + "'";
}

// Stream formatting keeps messages short: 10.0 prints as "10", where std::to_string would give
// "10.000000".
std::string num(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

// Field readers: a missing field keeps the default, a wrong one sets the error.
struct Reader {
    // Both this and the error string are held by reference, so they must outlive the Reader.
    const json& j;
    // The path put before each message. With "effects.json: JUMP.tones[2]" here, a failure in
    // "freq" starts "effects.json: JUMP.tones[2].freq: ".
    std::string where;
    std::string& error;

    // Looks at the shared string, so a failure noted through a parent or sibling Reader also makes
    // this false.
    bool ok() const { return error.empty(); }
    void fail(const std::string& field, const std::string& what) {
        // Later failures are dropped, which lets callers read several fields in a row and test
        // ok() once. An empty field name blames the value itself and adds no dot.
        if (error.empty()) error = where + (field.empty() ? "" : "." + field) + ": " + what;
    }

    void number(const char* field, double& out, double lo, double hi) {
        if (!j.contains(field)) return;
        const json& v = j.at(field);
        if (!v.is_number()) return fail(field, "want a number");
        double d = v.get<double>();
        // Both bounds are allowed values. On failure `out` keeps what it had, so the default
        // survives but the error makes the caller discard the definition.
        if (d < lo || d > hi) return fail(field, "out of range " + num(lo) + " to " + num(hi));
        out = d;
    }

    // Hz as a number, or a note name.
    void pitch(const char* field, double& out) {
        if (!j.contains(field)) return;
        const json& v = j.at(field);
        if (v.is_number()) {
            double d = v.get<double>();
            // Zero itself is refused, while 40000 is accepted.
            if (d <= 0.0 || d > 40000.0) return fail(field, "out of range 0 to 40000 Hz");
            out = d;
        } else if (v.is_string()) {
            const auto& text = v.get_ref<const std::string&>();
            auto note = SoundBank::parseNote(text);
            if (!note) return fail(field, "bad note " + inQuotes(text));
            out = Synth::midiToHz(*note);
        } else {
            fail(field, "want Hz or a note name");
        }
    }

    void wave(Wave& out) {
        if (!j.contains("wave")) return;
        const json& v = j.at("wave");
        static const std::map<std::string, Wave, std::less<>> names{{"square", Wave::Square},
                                                                    {"triangle", Wave::Triangle},
                                                                    {"saw", Wave::Saw},
                                                                    {"sine", Wave::Sine},
                                                                    {"noise", Wave::Noise}};
        // get_ref throws on a value that is not a string, so the type is tested first; a wrong
        // type then shares the message for an unknown name.
        auto it = v.is_string() ? names.find(v.get_ref<const std::string&>()) : names.end();
        if (it == names.end()) return fail("wave", "want square, triangle, saw, sine or noise");
        out = it->second;
    }

    // The fields an effect's tone and a music voice have in common, read under the same names and
    // limits for both. Whatever the object leaves out stays as the Tone was constructed.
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

    // A list field no longer than `max`; false (with the error set) otherwise.
    bool list(const char* field, std::size_t max, const char* want) {
        // at() throws if the field is missing, so callers must have checked contains() before
        // coming here.
        const json& v = j.at(field);
        if (!v.is_array() || v.empty()) {
            fail(field, want);
            return false;
        }
        if (v.size() > max) {
            fail(field, std::to_string(v.size()) + " entries, more than " + std::to_string(max));
            return false;
        }
        return true;
    }
};

// Without this a misspelt field such as "volum" would pass unnoticed and leave the default in
// force. It needs an object, so callers test is_object() first, and it stops at the first unknown
// key.
void checkKeys(Reader& r, std::initializer_list<const char*> known) {
    for (const auto& item : r.j.items()) {
        const std::string& key = item.key();
        if (std::find_if(known.begin(), known.end(), [&](const char* k) { return key == k; }) == known.end())
            return r.fail(cut(key), "unknown field");
    }
}

// A file read whole, if it is a readable regular file within the size cap.
std::optional<std::string> readText(const std::filesystem::path& path, std::string& error) {
    TextFileResult file = TextFile::read(path, SoundBank::kMaxFileBytes);
    if (!file.text) error = path.string() + ": " + file.error;
    // A member of a local is not moved implicitly on return; without std::move the whole text
    // would be copied.
    return std::move(file.text);
}

std::optional<json> parseJson(std::string_view text, const std::string& file, std::string& error) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // The library's message can quote the input, so it is shortened before it reaches the log.
        std::string what = e.what();
        if (what.size() > 200) what = what.substr(0, 200) + "...";
        error = file + ": " + what;
        return std::nullopt;
    }
}

}  // namespace

// Takes a capital letter, an optional '#' or 'b', and one octave digit. Accidentals may cross the
// octave: "B#4" is 11 + 1 + 60 = 72, the same as "C5", and "Cb4" is 59, the same as "B3".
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
    // The length test comes first and guards the reads after it: for "C#" the index is already 2,
    // past the end. It also refuses trailing characters.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    // Octave 0 starts at 12, hence the + 1: "A4" is 9 + 12 * 5 = 69.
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
    if (!j.contains("tones")) r.fail("tones", "want a list of tones");
    // The order matters: a missing "tones" has already set the error, so ok() stops list() from
    // calling at() on it.
    if (!r.ok() || !r.list("tones", kMaxTones, "want a list of tones")) return std::nullopt;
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
        t.number("at", tone.at, 0.0, kMaxEffectSeconds);
        t.number("length", tone.length, 0.001, kMaxEffectSeconds);
        t.pitch("freq", tone.freq);
        t.pitch("to", tone.to);
        t.number("arpStep", tone.arpStep, 0.001, 10.0);
        if (t.ok() && tones[i].contains("arp") && t.list("arp", kMaxArp, "want a list of semitones")) {
            for (const auto& a : tones[i].at("arp")) {
                // Compared as a number, so 4294967296 is too high rather than read as 0.
                if (!a.is_number_integer() || a.get<double>() < -48.0 || a.get<double>() > 48.0) {
                    t.fail("arp", "want whole semitones between -48 and 48");
                    break;
                }
                tone.arp.push_back(static_cast<int>(a.get<double>()));
            }
        }
        // Start and length each fit their own range, yet their sum may not: 8 s plus 3 s ends at
        // 11 s, past the limit of 10. Defaults count too when a field is left out.
        if (t.ok() && tone.at + tone.length > kMaxEffectSeconds)
            t.fail("length", "ends at " + num(tone.at + tone.length) + " s, after the " +
                                 num(kMaxEffectSeconds) + " s an effect may last");
        // Catches whatever the readers above noted for this tone, including a bad arp entry, which
        // only broke out of its own loop. One bad tone rejects the whole effect.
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
    // "comment" is accepted but never read, so a track can carry a note to its editors.
    checkKeys(r, {"tempo", "stepsPerBeat", "gain", "voices", "comment"});
    MusicDefinition m;
    r.number("tempo", m.tempo, 20.0, 400.0);
    double spb = m.stepsPerBeat;
    r.number("stepsPerBeat", spb, 1.0, 16.0);
    // The range was checked as a double, so the cast cannot overflow. A fraction is dropped: 4.5
    // counts as 4.
    m.stepsPerBeat = static_cast<int>(spb);
    r.number("gain", m.gain, 0.0, 4.0);
    if (!j.contains("voices")) r.fail("voices", "want a list of voices");
    if (!r.ok() || !r.list("voices", kMaxVoices, "want a list of voices")) return std::nullopt;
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
        if (!voices[i].contains("pattern")) v.fail("pattern", "want a list of bars");
        if (!v.ok() || !v.list("pattern", kMaxBars, "want a list of bars")) return std::nullopt;
        const json& pattern = voices[i].at("pattern");
        // Bars only group the text. Their steps run on into one list, and neither the number of
        // steps in a bar nor an empty bar is refused here.
        for (std::size_t b = 0; b < pattern.size(); ++b) {
            const json& bar = pattern[b];
            std::string field = "pattern[" + std::to_string(b) + "]";
            if (!bar.is_string()) {
                v.fail(field, "want a string of steps");
                return std::nullopt;
            }
            const auto& text = bar.get_ref<const std::string&>();
            if (text.size() > kMaxBarLength) {
                v.fail(field, std::to_string(text.size()) + " characters, more than " +
                                  std::to_string(kMaxBarLength));
                return std::nullopt;
            }
            std::istringstream tokens(text);
            std::string tok;
            while (tokens >> tok) {
                // Tested before adding, and counted over all bars of the voice: 4096 steps pass
                // and the next one fails.
                if (voice.steps.size() == kMaxSteps) {
                    v.fail(field, "more than the " + std::to_string(kMaxSteps) + " steps a voice may have");
                    return std::nullopt;
                }
                if (tok == ".") {
                    voice.steps.push_back(MusicVoice::kRest);
                } else if (tok == "-") {
                    voice.steps.push_back(MusicVoice::kHold);
                } else if (auto note = parseNote(tok)) {
                    // Transposing alone can leave the range, as written notes lie between 11 and
                    // 132. "C5" with -12 gives 72 - 12 = 60; "C0" with -24 gives -12 and is
                    // refused. A fractional transpose is cut toward zero.
                    int pitched = *note + static_cast<int>(transpose);
                    // No higher or lower than a note can be written: keeps pitch, and the noise
                    // clock with it, within what the synth handles in real time.
                    if (pitched < 0 || pitched > kHighestNote) {
                        v.fail(field, "step " + inQuotes(tok) + " transposed is out of the range of notes");
                        return std::nullopt;
                    }
                    voice.steps.push_back(pitched);
                } else {
                    v.fail(field,
                           "bad step " + inQuotes(tok) + " (want a note such as C5 or F#3, '.' or '-')");
                    return std::nullopt;
                }
            }
        }
        m.voices.push_back(std::move(voice));
    }
    // Needs all voices read, since the total is the track's and not one voice's.
    std::size_t total = m.lengthInSteps();
    for (std::size_t i = 0; i < m.voices.size(); ++i)
        if (m.voices[i].steps.empty() || total % m.voices[i].steps.size() != 0) {
            r.fail("voices[" + std::to_string(i) + "].pattern", std::to_string(m.voices[i].steps.size()) +
                                                                    " steps do not divide the track's " +
                                                                    std::to_string(total));
            return std::nullopt;
        }
    // The cap on steps does not bound the time, so the duration is checked separately. Exactly the
    // limit still passes.
    double seconds = static_cast<double>(total) * m.stepSeconds();
    if (seconds > kMaxTrackSeconds) {
        r.fail("voices", "the track lasts " + num(seconds) + " s, more than " + num(kMaxTrackSeconds));
        return std::nullopt;
    }
    return m;
}

std::map<std::string, EffectDefinition, std::less<>> SoundBank::parseEffects(
    std::string_view text, const std::string& file, std::vector<std::string>& errors) {
    std::map<std::string, EffectDefinition, std::less<>> effects;
    std::string error;
    auto j = parseJson(text, file, error);
    if (!j) {
        errors.push_back(error);
        return effects;
    }
    if (!j->is_object()) {
        errors.push_back(file + ": want an object of effects");
        return effects;
    }
    double seconds = 0.0;
    std::vector<std::string> bad;
    // The JSON library's default object iterates in key order, so when a limit is reached it is
    // the names sorting last that lose out, not those written last in the file.
    for (const auto& [name, def] : j->items()) {
        // Good and bad entries both count, which bounds the work even if every definition fails.
        if (effects.size() + bad.size() == kMaxEffects) {
            bad.push_back(file + ": " + cut(name) + ": more than the " + std::to_string(kMaxEffects) +
                          " effects a file may define; the rest are left out");
            break;
        }
        // Checked before parsing because the messages below use the name uncut.
        if (name.size() > kMaxNameLength) {
            bad.push_back(file + ": " + inQuotes(name) + ": a name of " + std::to_string(name.size()) +
                          " characters, more than " + std::to_string(kMaxNameLength));
            continue;
        }
        // A message left from the previous entry would make every Reader of this one report
        // failure.
        error.clear();
        auto e = parseEffect(def, file + ": " + name, error);
        if (!e) {
            // Only effects that are kept use up the shared time. With 115 s taken, one of 6 s is
            // refused, yet a later one of 4 s still fits.
            bad.push_back(error);
        } else if (seconds + e->seconds() > kMaxAllEffectsSeconds) {
            bad.push_back(file + ": " + name + ": the effects last more than " + num(kMaxAllEffectsSeconds) +
                          " s together");
        } else {
            seconds += e->seconds();
            effects.emplace(name, std::move(*e));
        }
    }
    // A file gone wholly wrong says so in a few lines, not one per entry.
    constexpr std::size_t kReported = 10;
    // With 25 bad entries this leaves ten messages and one line saying 15 more.
    if (bad.size() > kReported) {
        std::size_t more = bad.size() - kReported;
        bad.resize(kReported);
        bad.push_back(file + ": " + std::to_string(more) + " more bad effects left out");
    }
    errors.insert(errors.end(), bad.begin(), bad.end());
    return effects;
}

std::optional<MusicDefinition> SoundBank::parseMusicFile(std::string_view text, const std::string& file,
                                                         const std::string& name, std::string& error) {
    auto j = parseJson(text, file, error);
    if (!j) return std::nullopt;
    return parseMusic(*j, file + ": " + name, error);
}

std::vector<std::string> SoundBank::load(const std::filesystem::path& audioDir) {
    std::vector<std::string> errors;
    std::error_code ec;
    auto effectsPath = audioDir / "effects.json";
    // symlink_status does not follow links, so a link to nowhere counts as present and goes on to
    // readText, while a plain missing file is passed over without an error.
    if (std::filesystem::exists(std::filesystem::symlink_status(effectsPath, ec))) {
        std::string error;
        if (auto text = readText(effectsPath, error))
            m_effects = parseEffects(*text, effectsPath.string(), errors);
        else
            errors.push_back(error);
    }
    auto musicDir = audioDir / "music";
    if (std::filesystem::is_directory(musicDir, ec)) {
        std::vector<std::filesystem::path> files;
        std::filesystem::directory_iterator it(musicDir, ec), end;
        // increment(ec) reports trouble through the code where ++ would throw. Paths collected
        // before a failure are still loaded.
        for (; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json") files.push_back(it->path());
        if (ec) errors.push_back(musicDir.string() + ": cannot be listed (" + ec.message() + ")");
        // Directory order is unspecified; sorting makes the choice of tracks under the cap, and
        // the order of errors, repeatable.
        std::sort(files.begin(), files.end());
        if (files.size() > kMaxMusicFiles) {
            errors.push_back(musicDir.string() + ": " + std::to_string(files.size()) + " tracks, more than " +
                             std::to_string(kMaxMusicFiles) + "; the rest are left out");
            files.resize(kMaxMusicFiles);
        }
        for (const auto& path : files) {
            std::string error;
            std::optional<MusicDefinition> m;
            if (auto text = readText(path, error))
                m = parseMusicFile(*text, path.string(), path.stem().string(), error);
            // The file name without its extension becomes the track's name. Loading again replaces
            // only the bank's pointer; anyone still holding the old track keeps it alive.
            if (m)
                m_music[path.stem().string()] = std::make_shared<const MusicDefinition>(std::move(*m));
            else
                errors.push_back(error);
        }
    }
    return errors;
}

// The pointer leads into m_effects, so it must not be kept across another load, which may replace
// that map. Null means the name is unknown.
const EffectDefinition* SoundBank::effect(std::string_view name) const {
    auto it = m_effects.find(name);
    return it == m_effects.end() ? nullptr : &it->second;
}

std::shared_ptr<const MusicDefinition> SoundBank::music(std::string_view name) const {
    auto it = m_music.find(name);
    return it == m_music.end() ? nullptr : it->second;
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : m_effects) out.push_back(name);
    for (const auto& [name, m] : m_music) out.push_back(name);
    // Each map is sorted by itself, but the two joined are not. A name in both appears twice.
    std::sort(out.begin(), out.end());
    return out;
}

// Effects are looked up first, so an effect hides a track of the same name. The shared pointer
// held here keeps the track alive while it renders.
std::vector<std::int16_t> SoundBank::render(std::string_view name, int sampleRate) const {
    if (const auto* e = effect(name)) return Synth::renderEffect(*e, sampleRate);
    if (auto m = music(name)) return Synth::renderMusic(*m, sampleRate);
    return {};
}

}  // namespace leap::sdl
