#include "MusicSynth.h"

#include "Rng.h"
#include "SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace contentgen {
namespace {

constexpr int MUSIC_VERSION = 1;
// Notes may ring on past the loop's end by up to this long; that part is added to the start.
constexpr double TAIL_SECONDS = 4;

double Hz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Semitones from A4.
constexpr int C3 = -21, D3 = -19, E3 = -17, F3 = -16, G3 = -14, A3 = -12, B3 = -10;

// A bar's harmony: the bass root and the chord's tones (one octave above the bass).
struct Chord {
    int root;
    std::array<int, 4> tones;
};

Chord Major7(int root) {
    return {root, {root + 12, root + 16, root + 19, root + 23}};
}
Chord Minor7(int root) {
    return {root, {root + 12, root + 15, root + 19, root + 22}};
}
Chord Major(int root) {
    return {root, {root + 12, root + 16, root + 19, root + 24}};
}
Chord Minor(int root) {
    return {root, {root + 12, root + 15, root + 19, root + 24}};
}

std::vector<Chord> Progression(int style) {
    switch (style) {
    case 0: // Cmaj7 Am7 Fmaj7 G, then Em7 Am7 Dm7 G
        return {Major7(C3), Minor7(A3 - 12), Major7(F3), Major(G3),
                Major7(C3), Minor7(A3 - 12), Major7(F3), Major(G3),
                Minor7(E3), Minor7(A3 - 12), Minor7(D3), Major(G3),
                Major7(F3), Major(G3),       Major7(C3), Major(G3)};
    case 1: // C G Am F twice, F G Em Am, F G C C
        return {Major(C3),      Major(G3), Minor(A3 - 12), Major(F3), Major(C3), Major(G3),
                Minor(A3 - 12), Major(F3), Major(F3),      Major(G3), Minor(E3), Minor(A3 - 12),
                Major(F3),      Major(G3), Major(C3),      Major(C3)};
    default: // A minor with a leading E: Am Am F G, Am Am Dm E ...
        return {Minor(A3 - 12), Minor(A3 - 12), Major(F3), Major(G3), Minor(A3 - 12),
                Minor(A3 - 12), Minor(D3),      Major(E3), Major(F3), Major(G3),
                Minor(A3 - 12), Minor(A3 - 12), Minor(D3), Minor(D3), Major(E3),
                Major(E3),      Minor(A3 - 12), Major(F3), Minor(D3), Major(E3)};
    }
}

// The chord tone an octave or two up that lies nearest to `near` after a step of `step` tones.
int MelodyNote(const Chord& c, int near, int step, int low, int high) {
    std::vector<int> candidates;
    for (int octave = 0; octave <= 36; octave += 12) {
        for (int t : c.tones) {
            int n = t + octave;
            if (n >= low && n <= high) {
                candidates.push_back(n);
            }
        }
    }
    std::sort(candidates.begin(), candidates.end());
    auto it = std::lower_bound(candidates.begin(), candidates.end(), near);
    long at =
        std::clamp<long>(long(it - candidates.begin()) + step, 0, long(candidates.size()) - 1);
    return candidates[size_t(at)];
}

struct Voices {
    double bassAmp, padAmp, arpAmp, leadAmp, hatAmp;
    int leadShape;
    int melodyLow, melodyHigh;
};

Voices VoicesOf(int style) {
    switch (style) {
    case 0:
        return {0.20, 0.07, 0.09, 0.11, 0.0, 0, 0, 15};
    case 1:
        return {0.16, 0.04, 0.09, 0.12, 0.025, 2, 3, 19};
    default:
        return {0.20, 0.06, 0.08, 0.10, 0.03, 1, -2, 15};
    }
}

void Bar(Track& t, const MusicSpec& tune, const Chord& c, int bar, int& lead, Rng& rng) {
    const double beat = 60.0 / tune.bpm, at = bar * 4 * beat;
    const Voices v = VoicesOf(tune.style);
    // Bass: held roots when calm, bouncing root and fifth when light, driving eighths when tense.
    if (tune.style == 0) {
        t.Note(at, beat * 2, Hz(c.root), v.bassAmp, 0, 0.02);
        t.Note(at + 2 * beat, beat * 2, Hz(c.root + 7), v.bassAmp * 0.8, 0, 0.02);
    } else if (tune.style == 1) {
        for (int b = 0; b < 4; ++b) {
            t.Note(at + b * beat, beat * 0.8, Hz(c.root + (b % 2 ? 7 : 0)), v.bassAmp, 1, 0.01);
        }
    } else {
        for (int e = 0; e < 8; ++e) {
            t.Note(at + e * beat / 2, beat * 0.45, Hz(c.root + (e == 7 ? 12 : 0)),
                   v.bassAmp * (e % 2 ? 0.7 : 1.0), 1, 0.005);
        }
    }
    // Pad: the chord held over the bar.
    for (int k = 0; k < 3; ++k) {
        t.Note(at, beat * 4.2, Hz(c.tones[size_t(k)]), v.padAmp, 0, 0.4);
    }
    // Arpeggio: eighths when calm and light, sixteenths when tense.
    int steps = tune.style == 2 ? 16 : 8;
    const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int s = 0; s < steps; ++s) {
        double when = at + s * 4 * beat / steps;
        int tone = c.tones[size_t(order[s % 8])] + (tune.style == 2 ? 12 : 0);
        if (tune.style == 1 && s % 2 == 0) {
            continue; // light: off-beat stabs only
        }
        t.Pluck(when, Hz(tone), v.arpAmp, beat * (tune.style == 2 ? 0.4 : 0.9),
                uint64_t(bar * 64 + s));
    }
    // Hats.
    if (v.hatAmp > 0) {
        int hats = tune.style == 2 ? 16 : 8;
        for (int s = 0; s < hats; ++s) {
            t.Noise(at + s * 4 * beat / hats, 0.04, v.hatAmp * (s % 4 == 0 ? 1.4 : 1.0), 1.0, false,
                    uint64_t(bar * 32 + s));
        }
    }
    // Lead: a line that moves by small steps over the chord's tones, with a breath every other bar.
    static const int rhythms[3][8] = {
        {1, 0, 1, 0, 1, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 1, 0}, {1, 0, 0, 1, 0, 1, 1, 0}};
    const int* rhythm = rhythms[rng.Int(0, 2)];
    int last = bar % 2 == 1 ? 6 : 8;
    for (int e = 0; e < last; ++e) {
        if (!rhythm[e]) {
            continue;
        }
        int held = 1;
        while (e + held < last && !rhythm[e + held]) {
            ++held;
        }
        lead = MelodyNote(c, lead, rng.Int(-1, 1), v.melodyLow, v.melodyHigh);
        t.Note(at + e * beat / 2, held * beat / 2 * 0.95, Hz(lead), v.leadAmp, v.leadShape,
               tune.style == 0 ? 0.03 : 0.01);
    }
}

} // namespace

const std::vector<MusicSpec>& MusicTracks() {
    static const std::vector<MusicSpec> tracks = {
        {"Music/lobby", 84, 16, 0}, {"Music/play", 112, 16, 1}, {"Music/legendary", 128, 20, 2}};
    return tracks;
}

std::vector<float> RenderMusic(const MusicSpec& tune) {
    const auto loopSamples = size_t(std::lround(tune.Seconds() * SAMPLE_RATE));
    Track t(tune.Seconds() + TAIL_SECONDS);
    std::vector<Chord> chords = Progression(tune.style);
    Rng rng(tune.path, 7);
    int lead = 7;
    for (int bar = 0; bar < tune.bars; ++bar) {
        Bar(t, tune, chords[size_t(bar) % chords.size()], bar, lead, rng);
    }
    std::vector<float>& s = t.Samples();
    // What rings past the end continues at the start, so the loop has no seam.
    for (size_t i = loopSamples; i < s.size(); ++i) {
        s[i - loopSamples] += s[i];
    }
    s.resize(loopSamples);
    float top = 0;
    for (float v : s) {
        top = std::max(top, std::abs(v));
    }
    for (float& v : s) {
        v *= top > 0 ? 0.6f / top : 1.0f;
    }
    return s;
}

void WriteOggVorbis(const std::vector<float>& samples, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, SAMPLE_RATE, 0.3f) != 0) {
        std::fclose(out);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "catseek contentgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x63617473); // a fixed serial keeps the file identical on every run
    ogg_page og;
    ogg_packet op;
    auto writePages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            std::fwrite(og.header, 1, size_t(og.header_len), out);
            std::fwrite(og.body, 1, size_t(og.body_len), out);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    writePages(true);
    const size_t CHUNK = 4096;
    for (size_t at = 0;; at += CHUNK) {
        size_t n = at < samples.size() ? std::min(CHUNK, samples.size() - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            std::copy_n(samples.begin() + long(at), n, buffer[0]);
        }
        vorbis_analysis_wrote(&vd, int(n)); // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                writePages(false);
            }
        }
        if (n == 0) {
            break;
        }
    }
    writePages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (std::fclose(out) != 0) {
        throw std::runtime_error("cannot finish " + path.string());
    }
}

void AddMusicJobs(std::vector<Job>& jobs) {
    for (const MusicSpec& tune : MusicTracks()) {
        jobs.push_back({tune.path,
                        "music" + std::to_string(MUSIC_VERSION) + tune.path +
                            std::to_string(tune.bpm) + std::to_string(tune.bars),
                        {tune.path + ".ogg"},
                        tune.Seconds() / 20,
                        [tune](const std::filesystem::path& out) {
                            WriteOggVorbis(RenderMusic(tune), out / (tune.path + ".ogg"));
                        }});
    }
}

} // namespace contentgen
