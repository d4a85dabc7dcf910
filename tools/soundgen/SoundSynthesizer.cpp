/*
 * Turns a recipe into finished samples by summing its layers as doubles into one buffer, then
 * shaping the ends, scaling and rounding to 16 bits. RenderLayer adds each layer to what is
 * already there, taking its raw wave from Oscillate or a seeded noise generator, filtering it and
 * applying Envelope. Synthesize gives looping sounds extra room after the end, folds that tail
 * back into the start, and cuts it off before measuring the peak. That order matters, since
 * folding and fading can change which sample is loudest.
 */
#include "tools/soundgen/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nw::soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// One-shot sounds end with this fade so the last sample is silent, whatever the layers do.
constexpr double kEndFadeSeconds = 0.005;

// splitmix64: a fixed, portable sequence (std distributions differ between libraries).
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
    // Uniform value in [-1, 1].
    double Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fit a double exactly. Dividing by 2^52 gives 0 up to just under 2, so
        // the result can reach -1 but stays below 1.
        return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    std::uint64_t state_;
};

std::uint64_t HashName(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Correction that rounds off a unit step at phase 0 over one sample (poly-BLEP), so square
// and saw waves do not fold their harmonics back into audible, off-key tones.
double StepCorrection(double phase, double increment) {
    if (increment <= 0.0) return 0.0;
    // The correction runs from -1 to 0 in the sample after the step and from 0 to 1 in the sample
    // before it. A jump from -1 to 1 thus passes through 0 at phase 0.
    if (phase < increment) {
        double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Oscillator value at phase (0..1) advancing by increment per sample.
double Oscillate(Waveform wave, double phase, double increment, double duty) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Square: {
            // Shifts the phase so the falling edge at duty lands on 0, where StepCorrection
            // expects a step. With duty 0.25, phase 0.25 gives 1.0, which wraps to 0. The edge
            // goes down, so its correction is subtracted.
            double fall = phase + 1.0 - duty;
            fall -= std::floor(fall);
            return (phase < duty ? 1.0 : -1.0) + StepCorrection(phase, increment) -
                   StepCorrection(fall, increment);
        }
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - StepCorrection(phase, increment);
        case Waveform::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Waveform::Noise:
            break;
    }
    return 0.0;
}

// Smoothing factor of a one-pole low-pass at cutoff Hz.
double OnePole(double cutoff, int rate) {
    return 1.0 - std::exp(-kTwoPi * cutoff / rate);
}

// Multiplies the stages together, so they may overlap; a stage set to 0 is skipped, which also
// avoids dividing by it. Decay starts once the attack is over.
double Envelope(const SoundLayer& layer, double t) {
    double level = 1.0;
    if (layer.attack > 0.0f) level *= std::min(1.0, t / layer.attack);
    if (layer.release > 0.0f) level *= std::clamp((layer.duration - t) / layer.release, 0.0, 1.0);
    if (layer.decay > 0.0f) level *= std::exp(-std::max(0.0, t - layer.attack) / layer.decay);
    if (layer.tremoloDepth > 0.0f) {
        // Only ever lowers the level: a depth of 0.4 swings it between 1.0 and 0.6.
        level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * layer.tremoloRate * t));
    }
    return level;
}

void RenderLayer(const SoundLayer& layer, int rate, std::uint64_t seed, std::vector<double>& out) {
    auto first = static_cast<std::size_t>(std::lround(layer.start * rate));
    auto count = static_cast<std::size_t>(std::lround(layer.duration * rate));
    NoiseSource noise(seed);
    double phase = 0.0;
    double held = noise.Next();
    double lowAlpha = layer.lowpass > 0.0f ? OnePole(layer.lowpass, rate) : 1.0;
    double highAlpha = layer.highpass > 0.0f ? OnePole(layer.highpass, rate) : 0.0;
    double low = 0.0;
    double highBase = 0.0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double frequency = layer.frequency;
        if (layer.frequencyEnd > 0.0f && layer.duration > 0.0f) {
            // Glides by equal ratios, so the pitch moves evenly to the ear: 440 to 880 Hz passes
            // about 622 Hz halfway.
            frequency *= std::pow(layer.frequencyEnd / layer.frequency, t / layer.duration);
        }
        if (layer.vibratoDepth > 0.0f) {
            frequency *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
        }

        double x;
        if (layer.wave == Waveform::Noise) {
            phase += frequency / rate;
            // A new value is drawn once per noise period: at 11025 Hz and a rate of 44100, every
            // fourth sample.
            if (phase >= 1.0) {
                held = noise.Next();
                phase -= std::floor(phase);
            }
            x = held;
        } else {
            x = Oscillate(layer.wave, phase, frequency / rate, layer.duty);
            // Phase is accumulated, not computed from t, so glides and vibrato bend the pitch
            // without jumps in the wave.
            phase += frequency / rate;
            phase -= std::floor(phase);
        }

        // With no low-pass the factor is 1 and x passes through unchanged. The high-pass below
        // subtracts a second smoothed copy, leaving the fast part.
        low += lowAlpha * (x - low);
        x = low;
        if (highAlpha > 0.0) {
            highBase += highAlpha * (x - highBase);
            x -= highBase;
        }
        out[first + i] += layer.gain * Envelope(layer, t) * x;
    }
}

}  // namespace

std::vector<std::int16_t> Synthesize(const SoundRecipe& recipe) {
    const int rate = recipe.sampleRate;
    auto length = static_cast<std::size_t>(std::lround(recipe.length * rate));
    std::size_t overlap = recipe.loop == SoundRecipe::Loop::None
                              ? 0
                              : static_cast<std::size_t>(std::lround(recipe.loopOverlap * rate));
    std::vector<double> mix(length + overlap, 0.0);

    std::uint64_t seed = HashName(recipe.file);
    for (const SoundLayer& layer : recipe.layers) {
        // The seed depends on a layer's position, so inserting or reordering layers changes the
        // noise of those after it.
        RenderLayer(layer, rate, seed, mix);
        // Each layer gets its own noise so stacked noise layers do not cancel or double.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    }

    switch (recipe.loop) {
        case SoundRecipe::Loop::Crossfade:
            // Fading the continuation in over the start makes the last sample lead straight
            // into the first when the file repeats.
            for (std::size_t i = 0; i < overlap && i < length; ++i) {
                // At i = 0 the weight is 0, so the first sample becomes mix[length], the one that
                // would have followed the last.
                double w = static_cast<double>(i) / static_cast<double>(overlap);
                mix[i] = mix[i] * w + mix[length + i] * (1.0 - w);
            }
            break;
        case SoundRecipe::Loop::Wrap:
            // Adds the tail at full level, so notes still ringing at the end carry on over the
            // start.
            for (std::size_t i = 0; i < overlap && i < length; ++i) mix[i] += mix[length + i];
            break;
        case SoundRecipe::Loop::None: {
            auto fade = std::min(length, static_cast<std::size_t>(kEndFadeSeconds * rate));
            for (std::size_t i = 0; i < fade; ++i) {
                mix[length - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
            }
            break;
        }
    }
    mix.resize(length);

    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    // A silent mix has no peak to divide by, so it stays at zero.
    double scale = peak > 0.0 ? recipe.peak / peak : 0.0;
    std::vector<std::int16_t> samples(length);
    for (std::size_t i = 0; i < length; ++i) {
        double s = std::clamp(mix[i] * scale, -1.0, 1.0);
        samples[i] = static_cast<std::int16_t>(std::lround(s * 32767.0));
    }
    return samples;
}

}  // namespace nw::soundgen
