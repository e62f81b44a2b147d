#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace bayline::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::size_t frames(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
float timeAt(std::size_t i) { return static_cast<float>(i) / kRate; }

// Deterministic white noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
public:
    explicit LowPass(float cutoff) { set(cutoff); }
    void set(float cutoff) { a_ = 1.0f - std::exp(-kTwoPi * cutoff / kRate); }
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 0.0f;
    float y_ = 0.0f;
};

float sine(float phase) { return std::sin(kTwoPi * phase); }
// Band-limited enough for these pitches: a few odd harmonics of a square.
float softSquare(float phase) { return sine(phase) + sine(3 * phase) / 3 + sine(5 * phase) / 5 + sine(7 * phase) / 7; }
float noteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Attack, then exponential decay with the given time constant.
float pluck(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}
// Linear ramps in and out of a hold.
float gate(float t, float length, float ramp) {
    if (t < 0 || t > length) return 0;
    return std::min({1.0f, t / ramp, (length - t) / ramp});
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// A sound of the given length whose sample at time t is voice(t), called in order (so a
// voice may carry filters and noise), normalised to peak.
template <typename Voice>
std::vector<float> voiced(float seconds, float peak, Voice voice) {
    std::vector<float> s(frames(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = voice(timeAt(i));
    normalise(s, peak);
    return s;
}

// Adds a note into a looped buffer, wrapping its tail round to the start so the loop
// has no seam.
void addWrapped(std::vector<float>& loop, std::size_t start, const std::vector<float>& note) {
    for (std::size_t i = 0; i < note.size(); ++i) loop[(start + i) % loop.size()] += note[i];
}

std::vector<float> engineLoop() {
    // A four-cylinder idle near 800 rpm fires at about 27 Hz; 54 Hz is its rumble. Whole
    // cycles of every partial in one second make the loop seamless.
    const std::size_t n = frames(1.0f);
    std::vector<float> s(n);
    Noise noise(7);
    LowPass rumble(300.0f);
    std::vector<float> grit(n + frames(0.05f));
    for (float& g : grit) g = rumble(noise.next());
    // Cross-fade the extra tail of the noise into its head.
    const std::size_t fade = grit.size() - n;
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / fade;
        grit[i] = grit[i] * w + grit[n + i] * (1 - w);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i);
        const float firing = 0.5f + 0.5f * sine(27.0f * t);   // pulses per cylinder firing
        float v = 0.6f * softSquare(54.0f * t) + 0.35f * sine(108.0f * t) + 0.2f * sine(162.0f * t + 0.3f);
        v = std::tanh(1.5f * v) * (0.6f + 0.4f * firing);
        s[i] = v + 1.6f * grit[i] * firing;
    }
    normalise(s, 0.8f);
    return s;
}

std::vector<float> horn() {
    // Two notes a major third apart, as car horns are tuned; whole cycles in the second,
    // starting at zero, so it can loop while held.
    return voiced(1.0f, 0.7f, [](float t) {
        const float v = softSquare(420.0f * t) + 0.8f * softSquare(525.0f * t);
        return std::tanh(1.8f * v);
    });
}

std::vector<float> crash() {
    const std::size_t n = frames(1.3f);
    std::vector<float> s(n);
    Noise noise(11);
    LowPass body(4000.0f);
    Noise debris(23);
    const float ring[] = {523.0f, 1187.0f, 1911.0f, 2713.0f};
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i);
        body.set(4000.0f * std::exp(-t / 0.25f) + 300.0f);   // the impact darkens as it dies
        float v = body(noise.next()) * pluck(t, 0.002f, 0.18f);
        v += 0.9f * sine(55.0f * t) * pluck(t, 0.003f, 0.12f);   // the thump
        for (std::size_t k = 0; k < std::size(ring); ++k)
            v += 0.12f * sine(ring[k] * t + 0.17f * k) * pluck(t, 0.001f, 0.25f + 0.1f * k);
        // Loose parts rattling after the hit.
        if (t > 0.08f && debris.next() > 0.996f) v += 0.5f * debris.next();
        s[i] = v;
    }
    LowPass smooth(9000.0f);
    for (float& v : s) v = smooth(v);
    normalise(s, 0.9f);
    return s;
}

std::vector<float> reverseBeep() {
    // Half a second on, half off, looped while the car reverses.
    return voiced(1.0f, 0.6f, [](float t) { return (sine(1000.0f * t) + 0.15f * sine(3000.0f * t)) * gate(t, 0.5f, 0.005f); });
}

std::vector<float> countdown() {
    // Three short beeps a second apart, then a long higher one: "3, 2, 1, go".
    return voiced(4.0f, 0.7f, [](float t) {
        float v = 0;
        for (int k = 0; k < 3; ++k) v += sine(660.0f * t) * gate(t - k, 0.18f, 0.006f);
        v += (sine(990.0f * t) + 0.2f * sine(1980.0f * t)) * gate(t - 3.0f, 0.6f, 0.01f) * pluck(t - 3.0f, 0.0f, 0.5f);
        return v;
    });
}

std::vector<float> click() {
    Noise noise(3);
    LowPass tone(6000.0f);
    return voiced(0.06f, 0.6f, [&](float t) { return (0.6f * sine(1800.0f * t) + 0.5f * tone(noise.next())) * pluck(t, 0.0005f, 0.008f); });
}

std::vector<float> handBrake() {
    // A ratchet: pawl clicks coming faster as the lever is pulled, then a last clunk.
    Noise noise(5);
    LowPass tone(5000.0f);
    // A fixed number of teeth: the shrinking gaps sum to less than the pull, so a loop
    // until the pull ends would never end.
    std::vector<float> clicks;
    float at = 0.02f;
    for (float gap = 0.07f; clicks.size() < 9; gap = std::max(0.025f, gap * 0.85f)) {
        clicks.push_back(at);
        at += gap;
    }
    return voiced(0.7f, 0.8f, [&](float t) {
        const float grit = tone(noise.next());
        float v = 0;
        for (float c : clicks) v += (grit + 0.5f * sine(2400.0f * t)) * pluck(t - c, 0.0005f, 0.006f);
        v += (0.8f * sine(140.0f * t) + 0.4f * grit) * pluck(t - 0.55f, 0.002f, 0.04f);
        return v;
    });
}

std::vector<float> gearShift() {
    Noise noise(13);
    LowPass tone(1500.0f);
    return voiced(0.25f, 0.7f, [&](float t) { return (0.8f * sine(90.0f * t) + tone(noise.next())) * pluck(t, 0.002f, 0.05f); });
}

// A bell-like note: a sine with a quieter octave, struck and left to ring.
float bell(float hz, float t, float decay) {
    return (sine(hz * t) + 0.35f * sine(2 * hz * t) + 0.1f * sine(3 * hz * t)) * pluck(t, 0.004f, decay);
}

std::vector<float> successJingle() {
    // C major rising to the octave, the last note held.
    return voiced(1.8f, 0.75f, [](float t) {
        const int notes[] = {72, 76, 79, 84};
        float v = 0;
        for (int k = 0; k < 4; ++k) v += bell(noteHz(notes[k]), t - 0.14f * k, k == 3 ? 0.6f : 0.25f);
        return v;
    });
}

std::vector<float> failureJingle() {
    // Falling minor steps ending on a sagging low note, a soft "wah-wah".
    const int notes[] = {67, 66, 65};
    LowPass warm(1800.0f);
    float phase = 0;
    return voiced(1.9f, 0.7f, [&](float t) {
        int k = std::min(3, static_cast<int>(t / 0.35f));
        float hz = k < 3 ? noteHz(notes[k]) : noteHz(64) * (1.0f - 0.03f * (t - 1.05f)) * (1.0f + 0.012f * sine(6.0f * t));
        phase += hz / kRate;
        const float start = 0.35f * k;
        const float length = k < 3 ? 0.33f : 0.8f;
        const float tri = 2.0f * std::abs(2.0f * (phase - std::floor(phase + 0.5f))) - 1.0f;
        return warm(tri + 0.3f * sine(phase)) * gate(t - start, length, 0.02f);
    });
}

// Four bars of four seconds (60 beats a minute): a slow pad, a soft bass and a plucked
// arpeggio in eighths over the given chords. Notes that ring past the end wrap round to
// the start, so the loop has no seam.
struct Progression {
    int chords[4][4];
    int bass[4];
    int pattern[8];
};

std::vector<float> music(const Progression& song) {
    const std::size_t n = frames(16.0f);
    std::vector<float> s(n, 0.0f);
    for (int bar = 0; bar < 4; ++bar) {
        const std::size_t barStart = frames(4.0f * bar);
        // Pad: slightly detuned pairs swelling over the bar and fading into the next.
        std::vector<float> pad(frames(5.0f));
        for (std::size_t i = 0; i < pad.size(); ++i) {
            const float t = timeAt(i);
            const float env = std::min(1.0f, t / 1.2f) * std::clamp((5.0f - t) / 1.5f, 0.0f, 1.0f);
            float v = 0;
            for (int note : song.chords[bar]) {
                const float hz = noteHz(note);
                v += sine(hz * t) + sine(hz * 1.003f * t + 0.25f);
            }
            pad[i] = 0.05f * v * env;
        }
        addWrapped(s, barStart, pad);
        const float bassHz = noteHz(song.bass[bar]);
        std::vector<float> low(frames(4.5f));
        for (std::size_t i = 0; i < low.size(); ++i) {
            const float t = timeAt(i);
            low[i] = 0.22f * (sine(bassHz * t) + 0.3f * sine(2 * bassHz * t)) * pluck(t, 0.02f, 1.6f);
        }
        addWrapped(s, barStart, low);
        for (int step = 0; step < 8; ++step) {
            const int note = song.chords[bar][song.pattern[step]] + 12;
            std::vector<float> pl(frames(1.2f));
            for (std::size_t i = 0; i < pl.size(); ++i) pl[i] = 0.09f * bell(noteHz(note), timeAt(i), 0.3f);
            addWrapped(s, barStart + frames(0.5f * step), pl);
        }
    }
    LowPass soften(5000.0f);
    // Run the filter over one pass first so its state at the seam matches the start.
    for (float v : s) soften(v);
    for (float& v : s) v = soften(v);
    normalise(s, 0.6f);
    return s;
}

std::vector<float> levelMusic() {
    // Cmaj7, Am7, Fmaj7, G6.
    return music({{{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}},
                  {36, 33, 29, 31},
                  {0, 1, 2, 3, 2, 1, 2, 3}});
}

std::vector<float> menuMusic() {
    // Fmaj7, G6, Em7, Am7: brighter, rising arpeggios.
    return music({{{53, 57, 60, 64}, {55, 59, 62, 64}, {52, 55, 59, 62}, {57, 60, 64, 67}},
                  {29, 31, 28, 33},
                  {0, 2, 1, 3, 0, 2, 3, 2}});
}

std::vector<float> parkingChime() {
    // "Ding-dong": a major sixth falling to the tonic, as a door chime.
    return voiced(1.2f, 0.7f, [](float t) { return bell(noteHz(81), t, 0.35f) + bell(noteHz(72), t - 0.3f, 0.45f); });
}

std::vector<float> carAlarm() {
    // Two tones swapping every quarter second, whole cycles in each, so it loops.
    return voiced(2.0f, 0.6f, [](float t) {
        const bool high = static_cast<int>(t / 0.25f) % 2 == 0;
        return std::tanh(2.0f * softSquare((high ? 1200.0f : 800.0f) * t));
    });
}

std::vector<float> coupling() {
    // A tow hitch dropping onto its ball: a metallic clank with a short ring.
    Noise noise(17);
    LowPass tone(3000.0f);
    return voiced(0.5f, 0.8f, [&](float t) {
        float v = tone(noise.next()) * pluck(t, 0.001f, 0.02f);
        v += (0.5f * sine(690.0f * t) + 0.35f * sine(1730.0f * t) + 0.2f * sine(2950.0f * t)) * pluck(t, 0.001f, 0.09f);
        v += 0.7f * sine(110.0f * t) * pluck(t, 0.002f, 0.05f);
        return v;
    });
}

std::vector<float> engineStart() {
    // The starter turning the engine over a few times, then the idle catching.
    Noise noise(29);
    LowPass grit(400.0f);
    float phase = 0;
    return voiced(1.6f, 0.8f, [&](float t) {
        const float g = grit(noise.next());
        float v = 0;
        if (t < 0.7f) {
            // Cranking: a whine with a lumpy compression rhythm at 6 Hz.
            const float lump = 0.5f + 0.5f * sine(6.0f * t);
            v = (0.4f * softSquare(180.0f * t) + 1.2f * g) * lump * gate(t, 0.7f, 0.02f);
        } else {
            // Caught: revs flare then settle towards idle.
            const float u = t - 0.7f;
            const float hz = 54.0f + 60.0f * std::exp(-u / 0.25f);
            phase += hz / kRate;
            const float firing = 0.5f + 0.5f * sine(phase * 0.5f);
            v = (0.6f * std::tanh(1.5f * softSquare(phase)) + 1.5f * g) * (0.6f + 0.4f * firing) * gate(u, 0.9f, 0.02f);
        }
        return v;
    });
}

std::vector<float> ambience() {
    // Surf on a shore: low-passed noise in slow swells. The swells repeat whole in the
    // eight seconds and the noise's tail is faded into its head, so the loop has no seam.
    const std::size_t n = frames(8.0f);
    const std::size_t fade = frames(0.5f);
    std::vector<float> wash(n + fade);
    Noise noise(31);
    LowPass soft(700.0f);
    LowPass hiss(2500.0f);
    for (float& w : wash) {
        const float x = noise.next();
        w = soft(x) + 0.15f * hiss(x);
    }
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / fade;
        wash[i] = wash[i] * w + wash[n + i] * (1 - w);
    }
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i);
        const float swell = 0.55f + 0.3f * sine(0.25f * t) + 0.15f * sine(0.5f * t + 0.2f);
        s[i] = wash[i] * swell;
    }
    normalise(s, 0.5f);
    return s;
}

}  // namespace

const std::vector<Sound>& sounds() {
    static const std::vector<Sound> all{
        {"EngineLoop", true, engineLoop},        {"EngineStart", false, engineStart},
        {"Horn", true, horn},                    {"Crash", false, crash},
        {"ReverseBeep", true, reverseBeep},      {"Countdown", false, countdown},
        {"Click", false, click},                 {"HandBrake", false, handBrake},
        {"GearShift", false, gearShift},         {"ParkingChime", false, parkingChime},
        {"SuccessJingle", false, successJingle}, {"FailureJingle", false, failureJingle},
        {"CarAlarm", true, carAlarm},            {"Coupling", false, coupling},
        {"LevelMusic", true, levelMusic},        {"MenuMusic", true, menuMusic},
        {"Ambience", true, ambience},
    };
    return all;
}

std::vector<float> render(const Sound& sound) {
    std::vector<float> s = sound.make();
    if (!sound.loops) {
        const std::size_t fade = std::min(s.size(), frames(0.01f));
        for (std::size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return s;
}

}  // namespace bayline::synth
