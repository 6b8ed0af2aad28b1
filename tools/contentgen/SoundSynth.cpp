/*
 * Synthesises music and sound effects and writes them as WAV files. MakeSounds lists each sound
 * with a function that fills a Track; BuildSound runs that function, then Finish, then WriteWav.
 * Note, Pluck, Glide, Noise and Meow add to one sample buffer, so overlapping sounds mix, and
 * their amplitudes matter only relative to each other because Finish scales the whole to a set
 * peak. Start times are in seconds and must not be negative; whatever runs past the end of the
 * buffer is dropped.
 */
#include "SoundSynth.h"

#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace contentgen {

namespace {

// Shape 1 squashes the sine with tanh, which adds odd harmonics; shape 2 adds partials at 2.76 and
// 5.4 times the pitch for a bell-like ring. Those are not whole multiples, so the phase must run
// on and not be wrapped at 2 pi.
double Wave(int shape, double phase) {
    double s = std::sin(phase);
    switch (shape) {
    case 1:
        return std::tanh(3 * s) * 0.6;
    case 2:
        return s + 0.4 * std::sin(2.76 * phase) + 0.2 * std::sin(5.4 * phase);
    default:
        return s;
    }
}

double Hz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Semitones from A4 of a note in C major around middle C: C4 = -9.
constexpr int C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7,
              G5 = 10, C6 = 15;

} // namespace

void Track::Note(double start, double length, double freq, double amp, int shape, double attack) {
    size_t i0 = size_t(start * SAMPLE_RATE);
    size_t n = size_t(length * SAMPLE_RATE);
    double phase = 0, step = 2 * M_PI * freq / SAMPLE_RATE;
    for (size_t i = 0; i < n && i0 + i < samples.size(); ++i) {
        double t = double(i) / SAMPLE_RATE;
        // Rises in a straight line over the attack, while the decay falls to exp(-4), about 2
        // percent, by the end of the note. The next line takes the last 10 ms down to zero, which
        // avoids a click.
        double env = std::min(1.0, t / attack) * std::exp(-4.0 * t / length);
        env *= std::min(1.0, (length - t) / 0.01);
        samples[i0 + i] += float(amp * env * Wave(shape, phase));
        phase += step;
    }
}

// A ring of noise one period long is read round and round, and each pass averages neighbouring
// values, so the tone starts bright and mellows like a plucked string. The factor 0.498, just
// under one half, makes it die away. The period is a whole number of samples, so the pitch is
// approximate, more so for high notes.
void Track::Pluck(double start, double freq, double amp, double length, uint64_t seed) {
    Rng rng(seed);
    size_t period = std::max<size_t>(2, size_t(SAMPLE_RATE / freq));
    std::vector<double> ring(period);
    for (auto& v : ring) {
        v = rng.Range(-1, 1);
    }
    size_t i0 = size_t(start * SAMPLE_RATE), n = size_t(length * SAMPLE_RATE);
    for (size_t i = 0; i < n && i0 + i < samples.size(); ++i) {
        size_t k = i % period;
        double v = ring[k];
        ring[k] = 0.498 * (v + ring[(k + 1) % period]);
        double fade = std::min(1.0, double(n - i) / (0.02 * SAMPLE_RATE));
        samples[i0 + i] += float(amp * v * fade);
    }
}

void Track::Glide(double start, double length, double f0, double f1, double amp, int shape) {
    size_t i0 = size_t(start * SAMPLE_RATE), n = size_t(length * SAMPLE_RATE);
    double phase = 0;
    for (size_t i = 0; i < n && i0 + i < samples.size(); ++i) {
        double t = double(i) / double(n);
        // Moves by equal ratios, as pitch is heard: halfway from 900 to 1400 Hz is about 1122 Hz.
        // Both ends must be above zero.
        double f = f0 * std::pow(f1 / f0, t);
        // The half sine is back at zero after five sixths of the length, so a glide of 0.3 s is
        // heard for 0.25 s.
        double env = std::sin(M_PI * std::min(1.0, t * 1.2)) * (1 - t * 0.3);
        samples[i0 + i] += float(amp * std::max(0.0, env) * Wave(shape, phase));
        phase += 2 * M_PI * f / SAMPLE_RATE;
    }
}

void Track::Noise(double start, double length, double amp, double bright, bool swell,
                  uint64_t seed) {
    Rng rng(seed);
    size_t i0 = size_t(start * SAMPLE_RATE), n = size_t(length * SAMPLE_RATE);
    double low = 0;
    for (size_t i = 0; i < n && i0 + i < samples.size(); ++i) {
        double t = double(i) / double(n);
        // A one-pole low-pass that moves with time. At bright = 1 its factor runs from 0.02 to
        // 0.52 with swell and the other way without, so a swell grows brighter and a hit grows
        // duller.
        low += (rng.Range(-1, 1) - low) * (0.02 + 0.5 * bright * (swell ? t : 1 - t));
        double env = swell ? std::sin(M_PI * t) : std::exp(-6 * t);
        samples[i0 + i] += float(amp * env * low * 2.5);
    }
}

// A buzzing sawtooth passes through two resonators that slide like a mouth opening and closing:
// the first goes from 700 Hz to 1300 and back, the second from 2200 down to 900.
void Track::Meow(double start, double length, double pitch, double amp) {
    size_t i0 = size_t(start * SAMPLE_RATE), n = size_t(length * SAMPLE_RATE);
    double phase = 0;
    // Two resonators (formants), each a simple two-pole band-pass.
    double y1[2] = {0, 0}, y2[2] = {0, 0};
    for (size_t i = 0; i < n && i0 + i < samples.size(); ++i) {
        double t = double(i) / double(n);
        // The pitch bends up, then sinks below its start: the factor is about 1.27 at t = 0.385
        // and 0.85 at the end, so 520 Hz ends at 442.
        double f = pitch * (1 + 0.35 * std::sin(M_PI * std::min(1.0, t * 1.3))) * (1 - 0.15 * t);
        phase += f / SAMPLE_RATE;
        phase -= std::floor(phase);
        double source = 2 * phase - 1;
        double formants[2] = {700 + 600 * std::sin(M_PI * t), 2200 - 1300 * t};
        double out = 0;
        for (int k = 0; k < 2; ++k) {
            // r sets how long a resonator rings and must stay below 1, or the ringing never dies
            // away.
            double r = 0.985, w = 2 * M_PI * formants[k] / SAMPLE_RATE;
            double y = (1 - r) * source + 2 * r * std::cos(w) * y1[k] - r * r * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
            out += y * (k == 0 ? 1.0 : 0.6);
        }
        double env = std::min(1.0, t / 0.08) * std::min(1.0, (1 - t) / 0.3);
        samples[i0 + i] += float(amp * env * out * 8);
    }
}

// Scales to the peak first, then fades 5 ms at both ends, so the first and last samples are zero
// and a loop joins without a click. A silent track keeps a gain of 1, which avoids dividing by
// zero.
void Track::Finish(double peak) {
    float top = 0;
    for (float s : samples) {
        top = std::max(top, std::abs(s));
    }
    float gain = top > 0 ? float(peak / top) : 1.0f;
    size_t fade = std::min(samples.size() / 2, size_t(0.005 * SAMPLE_RATE));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] *= gain;
    }
    for (size_t i = 0; i < fade; ++i) {
        float f = float(i) / float(fade);
        samples[i] *= f;
        samples[samples.size() - 1 - i] *= f;
    }
}

// Writes 16-bit mono PCM. The integers go out in the host's byte order while RIFF expects
// little-endian, so this relies on a little-endian machine.
void Track::WriteWav(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(SAMPLE_RATE);
    u32(SAMPLE_RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : samples) {
        u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    }
}

namespace {

void Music(Track& t) {
    // Four chords (C, Am, F, G), two bars each at 100 beats a minute: a 19.2 s loop.
    const double beat = 0.6;
    const int roots[] = {C4 - 12, A4 - 24, F4 - 12, G4 - 12};
    const int chords[4][3] = {{C4, E4, G4}, {A4 - 12, C4, E4}, {F4, A4, C5}, {G4, B4, D5}};
    const int melody[32] = {E5, D5, C5,      D5, E5, E5, G5, E5, C5, A4, C5, E5, D5, C5, A4, C5,
                            A4, C5, F4 + 12, E5, D5, C5, A4, C5, B4, D5, G5, D5, B4, G4, B4, D5};
    for (int bar = 0; bar < 8; ++bar) {
        int c = bar / 2;
        for (int b = 0; b < 4; ++b) {
            double at = (bar * 4 + b) * beat;
            t.Note(at, beat * 0.95, Hz(roots[c]), 0.22, 0, 0.01);
            // The chord falls on the off-beat, its three notes 20 ms apart like a strum.
            for (int k = 0; k < 3; ++k) {
                t.Pluck(at + beat / 2 + k * 0.02, Hz(chords[c][k]), 0.12, beat * 0.9,
                        uint64_t(bar * 16 + b * 3 + k));
            }
        }
        for (int h = 0; h < 4; ++h) {
            int idx = bar * 4 + h;
            // The last beat of every second bar is a rest, so melody entries 7, 15, 23 and 31 are
            // not played.
            if (idx % 8 != 7) {
                t.Note((bar * 4 + h) * beat, beat * 0.9, Hz(melody[idx]), 0.16, 2, 0.01);
            }
        }
        for (int s = 0; s < 8; ++s) {
            t.Noise((bar * 4) * beat + s * beat / 2, 0.05, s % 2 ? 0.03 : 0.05, 1.0, false,
                    uint64_t(bar * 8 + s));
        }
    }
}

std::vector<SoundSpec> MakeSounds() {
    std::vector<SoundSpec> s;
    // The folder is added here, and BuildSound compares the full path with Sounds/bgm, so renaming
    // the music also changes its peak.
    auto add = [&](std::string name, double seconds, std::function<void(Track&)> fn,
                   double cost = 0.02) {
        s.push_back({"Sounds/" + name, cost, std::move(fn), seconds});
    };
    add("bgm", 19.2, Music, 0.5);
    add("tap_ui", 0.12, [](Track& t) {
        t.Glide(0, 0.08, 900, 1400, 0.8, 0);
        t.Noise(0, 0.03, 0.2, 1, false, 3);
    });
    const int correct[4][3] = {
        {C5, E5, G5}, {D5, G5, C6 - 3}, {E5, G5, C6}, {G4 + 12, C6, E5 + 12}};
    for (int i = 0; i < 4; ++i) {
        // Captures by value, because the function is kept in the static list and runs after these
        // local arrays are gone.
        add("correct_" + std::to_string(i + 1), 0.6, [=](Track& t) {
            for (int k = 0; k < 3; ++k) {
                t.Note(k * 0.06, 0.45, Hz(correct[i][k]), 0.5, 2);
            }
        });
    }
    const double wrong[3][2] = {{220, 150}, {196, 130}, {247, 165}};
    for (int i = 0; i < 3; ++i) {
        add("wrong_" + std::to_string(i + 1), 0.35, [=](Track& t) {
            t.Glide(0, 0.3, wrong[i][0], wrong[i][1], 0.7, 1);
            t.Noise(0, 0.08, 0.15, 0.3, false, uint64_t(i));
        });
    }
    add("lookup", 0.9, [](Track& t) {
        t.Glide(0, 0.5, 500, 1400, 0.4, 0);
        for (int k = 0; k < 6; ++k) {
            t.Note(0.1 + k * 0.1, 0.35, Hz(C5 + k * 2 + 12), 0.25, 2);
        }
    });
    add("win", 1.8, [](Track& t) {
        const int notes[] = {C5, E5, G5, C6};
        for (int k = 0; k < 4; ++k) {
            t.Note(k * 0.13, k == 3 ? 1.4 : 0.4, Hz(notes[k]), 0.5, 2);
        }
        t.Note(0.52, 1.2, Hz(E5), 0.3, 2);
        t.Note(0.52, 1.2, Hz(G5), 0.3, 2);
    });
    add("lose", 1.4, [](Track& t) {
        const int notes[] = {G4, F4, E4, C4};
        for (int k = 0; k < 4; ++k) {
            t.Note(k * 0.25, k == 3 ? 1.0 : 0.35, Hz(notes[k]), 0.5, 1, 0.01);
        }
    });
    add("progress_slide", 0.7, [](Track& t) {
        t.Noise(0, 0.6, 0.4, 0.8, true, 9);
        t.Glide(0.05, 0.55, 300, 900, 0.3, 0);
    });
    add("collection_open_pet", 1.0, [](Track& t) {
        t.Meow(0.05, 0.55, 520, 0.5);
        for (int k = 0; k < 4; ++k) {
            t.Note(0.3 + k * 0.08, 0.4, Hz(G5 + k * 3), 0.2, 2);
        }
    });
    add(
        "spin", 5.2,
        [](Track& t) {
            // Ticks that slow down as the wheel does.
            double at = 0, gap = 0.05;
            int k = 0;
            // Each gap is 4 percent longer than the one before, from 0.05 s to about 0.24 s, which
            // gives 42 ticks before the 5 s limit.
            while (at < 5.0) {
                t.Note(at, 0.04, 1800, 0.4, 0, 0.001);
                t.Noise(at, 0.02, 0.2, 1, false, uint64_t(k++));
                at += gap;
                gap *= 1.04;
            }
        },
        0.05);
    add("claim_mission", 0.8, [](Track& t) {
        for (int k = 0; k < 5; ++k) {
            t.Note(k * 0.07, 0.3, Hz(E5 + 12 + (k % 2) * 5), 0.35, 2, 0.002);
        }
    });
    add("popup_claim_item", 1.0, [](Track& t) {
        t.Glide(0, 0.25, 400, 900, 0.3, 0);
        t.Note(0.2, 0.7, Hz(C6), 0.4, 2);
        t.Note(0.3, 0.6, Hz(G5), 0.3, 2);
    });
    add("popup_claim_pet", 1.6, [](Track& t) {
        const int notes[] = {G4, C5, E5, G5};
        for (int k = 0; k < 4; ++k) {
            t.Note(k * 0.1, 0.6, Hz(notes[k]), 0.35, 2);
        }
        t.Meow(0.6, 0.7, 480, 0.5);
    });
    add("hint_to_button", 0.7, [](Track& t) {
        t.Noise(0, 0.35, 0.3, 0.9, true, 12);
        t.Note(0.3, 0.4, Hz(E5 + 12), 0.45, 2);
    });
    add("change_pet", 0.5, [](Track& t) {
        t.Glide(0, 0.15, 300, 700, 0.5, 0);
        t.Noise(0.05, 0.3, 0.25, 0.7, true, 5);
    });
    add("pet_fill", 0.8, [](Track& t) {
        for (int k = 0; k < 6; ++k) {
            t.Note(k * 0.08, 0.3, Hz(C5 + k * 2), 0.3, 2);
        }
    });
    add("pet_to_gallery", 0.8, [](Track& t) {
        t.Noise(0, 0.4, 0.35, 0.8, true, 21);
        t.Glide(0, 0.4, 900, 400, 0.25, 0);
        t.Note(0.4, 0.35, Hz(G5), 0.4, 2);
    });
    const double meows[3] = {620, 540, 460};
    for (int i = 0; i < 3; ++i) {
        // Deeper meows last longer; the longest ends at 0.02 + 0.76 = 0.78 s, inside its 0.8 s.
        add("meow_" + std::to_string(i + 1), 0.8,
            [=](Track& t) { t.Meow(0.02, 0.6 + 0.08 * i, meows[i], 0.6); });
    }
    return s;
}

} // namespace

const std::vector<SoundSpec>& Sounds() {
    static const std::vector<SoundSpec> sounds = MakeSounds();
    return sounds;
}

void BuildSound(const SoundSpec& sound, const std::filesystem::path& out) {
    Track track(sound.seconds);
    sound.make(track);
    // The music peaks lower than the effects, at 0.6 of full scale against 0.8.
    track.Finish(sound.path == "Sounds/bgm" ? 0.6 : 0.8);
    track.WriteWav(out / (sound.path + ".wav"));
}

} // namespace contentgen
