#pragma once

#include "JobRunner.h"

#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

// The game's looping tunes: a calm one for the lobby, a lighter one for play and a tenser one
// for legendary levels. Each is a whole number of bars rendered so that the notes still sounding
// at the end carry on from the start: the file loops without a seam.
struct MusicSpec {
    std::string path; // "Music/lobby"
    double bpm;
    int bars;
    int style; // 0 calm, 1 light, 2 tense
    double Seconds() const { return bars * 4 * 60.0 / bpm; }
};

const std::vector<MusicSpec>& MusicTracks();
// Renders the loop (mono, 44100 Hz, peak 0.6).
std::vector<float> RenderMusic(const MusicSpec& tune);
// Ogg Vorbis, quality ~0.3: about 60 kbit/s for a mono tune.
void WriteOggVorbis(const std::vector<float>& samples, const std::filesystem::path& path);
void AddMusicJobs(std::vector<Job>& jobs);

} // namespace contentgen
