/*
 * Turns the text table into recipes in one pass over its lines. The first word of a line either
 * opens a new recipe or adds a layer to the latest one, and the key=value words after it go to the
 * setter for that kind. The setters write straight into the entry already appended to the caller's
 * vector, and they report unknown keys and bad values alike by returning false. The first bad line
 * ends the parse.
 */
#include "tools/soundgen/SoundRecipeTable.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <utility>

namespace nw::soundgen {

namespace {

// Noise "frequency" above every output rate, so a new value is drawn each sample.
constexpr float kWhiteNoiseRate = 1.0e6f;

// The text is copied because strtof needs a terminating zero, which a string_view doesn't promise.
// The whole text must be used up, so "0.3x", an empty value, "inf" and "nan" fail and leave *value
// alone.
bool ParseNumber(std::string_view text, float* value) {
    std::string s(text);
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Tries "white", then a note name, then a plain number. The pitch must be above zero, so a glide
// target of 0 can't be written; leaving out the '>' part keeps the start pitch instead.
bool ParsePitch(std::string_view text, float* value) {
    if (text == "white") {
        *value = kWhiteNoiseRate;
        return true;
    }
    if (float note = NoteFrequency(text); note > 0.0f) {
        *value = note;
        return true;
    }
    return ParseNumber(text, value) && *value > 0.0f;
}

// "6:0.01" gives 6 and 0.01. If either half is empty the pair fails, since ParseNumber rejects
// empty text.
bool ParsePair(std::string_view text, float* first, float* second) {
    std::size_t colon = text.find(':');
    return colon != std::string_view::npos && ParseNumber(text.substr(0, colon), first) &&
           ParseNumber(text.substr(colon + 1), second);
}

bool ParseWave(std::string_view word, Waveform* wave) {
    struct Entry {
        const char* name;
        Waveform wave;
    };
    const Entry entries[] = {{"sine", Waveform::Sine},
                             {"square", Waveform::Square},
                             {"saw", Waveform::Saw},
                             {"triangle", Waveform::Triangle},
                             {"noise", Waveform::Noise}};
    for (const Entry& e : entries) {
        if (word == e.name) {
            *wave = e.wave;
            return true;
        }
    }
    return false;
}

std::string StripComment(const std::string& line) {
    // '#' also marks sharps in note names, so only one after a space or at the start counts.
    for (std::size_t i = 0; i < line.size(); ++i) {
        // In "freq=C#5 # lead" the first '#' follows a letter and stays, while the second follows
        // a space and cuts the rest.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

// A numeric setting and the range it must fall in.
struct NumberKey {
    const char* key;
    float* target;
    float min;
    float max;
};

// Both bounds are inclusive, and the target is written only once the number has passed them. An
// unknown key and a bad value both return false, so the caller's message has to cover either.
bool SetNumber(const NumberKey* keys, std::size_t count, std::string_view key,
               std::string_view value) {
    for (std::size_t i = 0; i < count; ++i) {
        if (key != keys[i].key) continue;
        float number = 0.0f;
        if (!ParseNumber(value, &number) || number < keys[i].min || number > keys[i].max) {
            return false;
        }
        *keys[i].target = number;
        return true;
    }
    return false;
}

bool SetSoundKey(SoundRecipe& r, std::string_view key, std::string_view value) {
    if (key == "loop") {
        const std::pair<const char*, SoundRecipe::Loop> modes[] = {
            {"none", SoundRecipe::Loop::None},
            {"crossfade", SoundRecipe::Loop::Crossfade},
            {"wrap", SoundRecipe::Loop::Wrap}};
        for (const auto& [name, mode] : modes) {
            if (value == name) {
                r.loop = mode;
                return true;
            }
        }
        return false;
    }
    // NumberKey targets are floats, so the rate goes through a local and is then cut to an int:
    // 22050.5 becomes 22050.
    float rate = 0.0f;
    const NumberKey keys[] = {{"rate", &rate, 8000.0f, 192000.0f},
                              {"length", &r.length, 0.001f, 60.0f},
                              {"overlap", &r.loopOverlap, 0.0f, 10.0f},
                              {"peak", &r.peak, 0.01f, 1.0f}};
    if (!SetNumber(keys, std::size(keys), key, value)) return false;
    // For any other key the local rate is still 0, and copying it without this test would wipe the
    // sample rate.
    if (key == "rate") r.sampleRate = static_cast<int>(rate);
    return true;
}

bool SetLayerKey(SoundLayer& l, std::string_view key, std::string_view value) {
    if (key == "freq") {
        // "160>45" sets frequency to 160 and frequencyEnd to 45.
        std::size_t arrow = value.find('>');
        if (arrow == std::string_view::npos) return ParsePitch(value, &l.frequency);
        return ParsePitch(value.substr(0, arrow), &l.frequency) &&
               ParsePitch(value.substr(arrow + 1), &l.frequencyEnd);
    }
    if (key == "vibrato") return ParsePair(value, &l.vibratoRate, &l.vibratoDepth);
    if (key == "tremolo") return ParsePair(value, &l.tremoloRate, &l.tremoloDepth);
    // The table is rebuilt on each call because its targets point into this particular layer.
    const NumberKey keys[] = {{"at", &l.start, 0.0f, 60.0f},
                              {"dur", &l.duration, 0.0001f, 60.0f},
                              {"gain", &l.gain, 0.0f, 10.0f},
                              {"attack", &l.attack, 0.0f, 60.0f},
                              {"release", &l.release, 0.0f, 60.0f},
                              {"decay", &l.decay, 0.0f, 60.0f},
                              {"duty", &l.duty, 0.01f, 0.99f},
                              {"lowpass", &l.lowpass, 0.0f, 100000.0f},
                              {"highpass", &l.highpass, 0.0f, 100000.0f}};
    return SetNumber(keys, std::size(keys), key, value);
}

}  // namespace

float NoteFrequency(std::string_view name) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Only capitals A to G pass, which also keeps the index into kSemitones in range.
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.0f;
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') {
        semitone += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // Exactly one octave digit must be left, so "C10" and "C#" give 0. The length test comes first
    // and keeps name[pos] within the text.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return 0.0f;
    // Octave 4 starts at 60 for C, so A4 is 12 * 5 + 9 = 69. Eb3 is 12 * 4 + 4 - 1 = 51, about
    // 155.6 Hz; Cb4 comes out as 59, the same as B3.
    int midi = 12 * (name[pos] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

bool ParseSoundRecipes(std::string_view text, std::vector<SoundRecipe>* recipes,
                       std::string* error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    bool inRecipe = false;
    // Returns false so that callers can write "return fail(...)"; number is captured by reference
    // and names the line being read.
    auto fail = [&](const std::string& problem) {
        if (error) *error = "line " + std::to_string(number) + ": " + problem;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(StripComment(line));
        std::string head;
        // Blank and comment-only lines are skipped after being counted, so reported line numbers
        // match the text.
        if (!(words >> head)) continue;

        // One of these two is set before the settings are read. They point into vectors that grow
        // only on a later line, so they stay valid through this one.
        SoundRecipe* recipe = nullptr;
        SoundLayer* layer = nullptr;
        Waveform wave;
        if (head == "sound") {
            std::string file;
            if (!(words >> file)) return fail("'sound' needs a file name");
            recipes->push_back(SoundRecipe{});
            recipe = &recipes->back();
            recipe->file = file;
            inRecipe = true;
        } else if (ParseWave(head, &wave)) {
            // A flag is used rather than recipes->empty(), because the caller's vector may already
            // hold recipes from elsewhere.
            if (!inRecipe) return fail("layer '" + head + "' before any 'sound' line");
            recipes->back().layers.push_back(SoundLayer{});
            layer = &recipes->back().layers.back();
            layer->wave = wave;
        } else {
            return fail("unknown word '" + head + "' (expected 'sound' or a waveform)");
        }

        std::string item;
        while (words >> item) {
            std::size_t eq = item.find('=');
            if (eq == std::string::npos || eq == 0)
                return fail("expected key=value, got '" + item + "'");
            // Both views point into item and are good only until the next word is read into it.
            std::string_view key(item.data(), eq);
            std::string_view value(item.data() + eq + 1, item.size() - eq - 1);
            bool ok = recipe ? SetSoundKey(*recipe, key, value) : SetLayerKey(*layer, key, value);
            if (!ok) return fail("bad or unknown setting '" + item + "'");
        }
    }
    return true;
}

}  // namespace nw::soundgen
