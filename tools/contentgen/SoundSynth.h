#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

constexpr int SAMPLE_RATE = 44100;

// Mono samples in -1..1 that a sound recipe mixes into.
class Track {
public:
    explicit Track(double seconds) : samples(size_t(seconds * SAMPLE_RATE), 0.0f) {}
    std::vector<float>& Samples() { return samples; }
    double Seconds() const { return double(samples.size()) / SAMPLE_RATE; }

    // A note with an attack/decay envelope; `shape` 0 sine, 1 soft square, 2 bell (sine +
    // overtones).
    void Note(double start, double length, double freq, double amp, int shape = 0,
              double attack = 0.005);
    // A plucked string (Karplus-Strong), warm and short.
    void Pluck(double start, double freq, double amp, double length = 0.6, uint64_t seed = 1);
    // A pitch glide from f0 to f1.
    void Glide(double start, double length, double f0, double f1, double amp, int shape = 0);
    // Filtered noise, for whooshes and ticks; `bright` 0..1.
    void Noise(double start, double length, double amp, double bright, bool swell, uint64_t seed);
    // A cat's meow: a buzzing voice through formants that move from "ee" to "ow".
    void Meow(double start, double length, double pitch, double amp);
    // Scales to a peak of `peak` and fades the ends so nothing clicks or clips.
    void Finish(double peak = 0.8);
    void WriteWav(const std::filesystem::path& path) const;

private:
    std::vector<float> samples;
};

struct SoundSpec {
    std::string path; // "Sounds/tap_ui"
    double cost;
    std::function<void(Track&)> make;
    double seconds;
};

const std::vector<SoundSpec>& Sounds();
void BuildSound(const SoundSpec& sound, const std::filesystem::path& out);

} // namespace contentgen
