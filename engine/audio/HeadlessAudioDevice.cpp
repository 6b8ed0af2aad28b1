/*
 * Keeps clips and voices as plain records and moves each voice's position by the time passed to
 * Advance, producing no sound. Loading needs only a length, so WAVE and Ogg files are measured
 * from their headers and samples are counted, not kept; each successful load ends in AddClip.
 * Playback calls change the voice's record and do nothing for an unknown id. A voice exists only
 * while its clip does, which Advance relies on.
 */
#include "engine/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {

namespace {

// Assembles little-endian bytes one at a time, whatever the host's byte order or the pointer's
// alignment: 44 AC 00 00 gives 44100. The unsigned view keeps bytes above 127 from turning
// negative.
std::uint32_t ReadU32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}

std::uint16_t ReadU16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}

struct WaveFormat {
    int channels = 0;
    int frequency = 0;
    int bytesPerFrame = 0;
    std::uint64_t dataBytes = 0;
    bool haveFormat = false;
    bool haveData = false;
};

// Walks the RIFF chunks for "fmt " and "data"; the samples themselves are not needed.
Result<WaveFormat> ReadWaveFormat(std::ifstream& in) {
    char header[12];
    if (!in.read(header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return Result<WaveFormat>::Fail("not a RIFF WAVE file");
    }
    WaveFormat f;
    char chunk[8];
    // Stops once both chunks are seen, so with the format chunk first the samples are never read.
    while (!(f.haveFormat && f.haveData) && in.read(chunk, 8)) {
        std::uint32_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            char fmt[16];
            in.read(fmt, 16);
            f.channels = ReadU16(fmt + 2);
            f.frequency = static_cast<int>(ReadU32(fmt + 4));
            f.bytesPerFrame = ReadU16(fmt + 12);
            f.haveFormat = true;
            // Skips the rest of the chunk plus the pad byte that follows an odd size: size 18
            // skips 2, size 17 skips 1 and the pad.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            f.dataBytes = size;
            f.haveData = true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    // Both values are divisors in LoadClipFile, so zero must be turned away here.
    if (!f.haveFormat || !f.haveData || f.frequency <= 0 || f.bytesPerFrame <= 0) {
        return Result<WaveFormat>::Fail("WAVE file without a usable format or data chunk");
    }
    return f;
}

struct OggLength {
    int channels = 0;
    int frequency = 0;
    std::uint64_t frames = 0;
};

// An Ogg Vorbis file's length without decoding it: the identification header gives channels and
// rate, and the granule position of the last page is the number of sample frames.
Result<OggLength> ReadOggLength(std::ifstream& in) {
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::size_t ident = 28; // page header of one segment, then the packet
    // The rate field ends 16 bytes into the packet, so this size check covers the header reads
    // below.
    if (bytes.size() < ident + 16 || bytes.compare(0, 4, "OggS") != 0 ||
        bytes.compare(ident, 7, "\x01vorbis") != 0) {
        return Result<OggLength>::Fail("not an Ogg Vorbis file");
    }
    OggLength out;
    out.channels = static_cast<unsigned char>(bytes[ident + 11]);
    out.frequency = static_cast<int>(ReadU32(bytes.data() + ident + 12));
    // The last page carries the end-of-stream flag; the same four letters could occur in data.
    std::size_t last = bytes.rfind("OggS");
    // Each rejected match moves the search to an earlier one. A match needs 27 bytes for a page
    // header, version 0 and the end flag 0x04; falling back to offset 0, the first page, counts as
    // not found.
    while (last != std::string::npos && last > 0 &&
           (last + 27 > bytes.size() || bytes[last + 4] != 0 || !(bytes[last + 5] & 0x04))) {
        last = bytes.rfind("OggS", last - 1);
    }
    if (last == std::string::npos || last == 0 || out.frequency <= 0) {
        return Result<OggLength>::Fail("Ogg Vorbis file without a usable last page");
    }
    // The position is 64 bits, low half first: low 88200 and high 0 at 44100 Hz mean 88200 frames,
    // or 2 seconds.
    out.frames = ReadU32(bytes.data() + last + 6) |
                 (static_cast<std::uint64_t>(ReadU32(bytes.data() + last + 10)) << 32);
    return out;
}

} // namespace

// Negative lengths become 0. The counter only goes up, so the handle of an unloaded clip is not
// given out again.
AudioClipInfo HeadlessAudioDevice::AddClip(double lengthSeconds, int channels, int frequency) {
    AudioClipInfo info{nextClip++, std::max(lengthSeconds, 0.0), channels, frequency};
    clips[info.handle] = info;
    return info;
}

Result<AudioClipInfo> HeadlessAudioDevice::LoadClipFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Result<AudioClipInfo>::Fail("cannot open " + path.string());
    }
    if (path.extension() == ".ogg") {
        auto ogg = ReadOggLength(in);
        if (!ogg) {
            return Result<AudioClipInfo>::Fail(path.string() + ": " + ogg.Error());
        }
        return AddClip(static_cast<double>(ogg->frames) / ogg->frequency, ogg->channels,
                       ogg->frequency);
    }
    auto format = ReadWaveFormat(in);
    if (!format) {
        return Result<AudioClipInfo>::Fail(path.string() + ": " + format.Error());
    }
    const WaveFormat& f = format.Value();
    // Integer division drops an incomplete last frame: 176402 bytes at 4 per frame give 44100
    // frames, 1 second at 44100 Hz.
    double frames = static_cast<double>(f.dataBytes / static_cast<std::uint64_t>(f.bytesPerFrame));
    return AddClip(frames / f.frequency, f.channels, f.frequency);
}

Result<AudioClipInfo> HeadlessAudioDevice::LoadClipSamples(const std::string& name,
                                                           const std::vector<float>& samples,
                                                           int channels, int frequency) {
    if (channels <= 0 || frequency <= 0) {
        return Result<AudioClipInfo>::Fail(name + ": bad channel count or frequency");
    }
    // The size counts values across channels: 96000 values in 2 channels are 48000 frames.
    double frames = static_cast<double>(samples.size() / static_cast<std::size_t>(channels));
    return AddClip(frames / frequency, channels, frequency);
}

AudioClipInfo HeadlessAudioDevice::AddSilentClip(double lengthSeconds) {
    return AddClip(lengthSeconds, 1, 44100);
}

void HeadlessAudioDevice::UnloadClip(AudioDataHandle handle) {
    clips.erase(handle);
    // Advance looks up each voice's clip with at(), which throws on a missing key, so voices must
    // go together with their clip.
    std::erase_if(voices, [handle](const auto& v) { return v.second.clip == handle; });
}

VoiceId HeadlessAudioDevice::Play(AudioDataHandle handle, const VoiceParams& params,
                                  double startSeconds) {
    auto clip = clips.find(handle);
    if (clip == clips.end()) {
        return 0;
    }
    double start = std::clamp(startSeconds, 0.0, clip->second.lengthSeconds);
    // Going backwards from 0 would end on the first step, so a 3 s clip at pitch -1 begins at 3
    // instead.
    if (params.pitch < 0 && startSeconds <= 0) {
        start = clip->second.lengthSeconds; // backwards from the end
    }
    VoiceId id = nextVoice++;
    voices[id] = Voice{handle, params, start};
    return id;
}

void HeadlessAudioDevice::Stop(VoiceId voice) {
    voices.erase(voice);
}

void HeadlessAudioDevice::Pause(VoiceId voice) {
    if (auto v = voices.find(voice); v != voices.end()) {
        v->second.paused = true;
    }
}

void HeadlessAudioDevice::Resume(VoiceId voice) {
    if (auto v = voices.find(voice); v != voices.end()) {
        v->second.paused = false;
    }
}

void HeadlessAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto v = voices.find(voice); v != voices.end()) {
        v->second.params.volume = volume;
    }
}

void HeadlessAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (auto v = voices.find(voice); v != voices.end()) {
        v->second.params.loop = loop;
    }
}

void HeadlessAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (auto v = voices.find(voice); v != voices.end()) {
        v->second.params.pitch = pitch;
    }
}

void HeadlessAudioDevice::SetStereoPan(VoiceId voice, float pan) {
    if (auto v = voices.find(voice); v != voices.end()) {
        v->second.params.stereoPan = pan;
    }
}

// No Stopped state is stored: stopped and ended voices are erased, and a missing entry is what
// reads as Stopped.
VoiceState HeadlessAudioDevice::State(VoiceId voice) const {
    auto v = voices.find(voice);
    if (v == voices.end()) {
        return VoiceState::Stopped;
    }
    return v->second.paused ? VoiceState::Paused : VoiceState::Playing;
}

double HeadlessAudioDevice::PlaybackTime(VoiceId voice) const {
    auto v = voices.find(voice);
    return v == voices.end() ? 0 : v->second.position;
}

// The pointer leads into the voice map and holds only until Stop, UnloadClip or Advance erases
// that voice.
const VoiceParams* HeadlessAudioDevice::Params(VoiceId voice) const {
    auto v = voices.find(voice);
    return v == voices.end() ? nullptr : &v->second.params;
}

void HeadlessAudioDevice::Advance(double realSeconds) {
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        double length = clips.at(v.clip).lengthSeconds;
        if (!v.paused) {
            v.position += realSeconds * v.params.pitch;
        }
        bool past = v.position >= length || v.position < 0;
        // A zero-length clip cannot wrap, as fmod by 0 gives NaN, so even its looping voice ends.
        if (past && v.params.loop && length > 0) {
            // fmod keeps the sign: in a 2 s clip, 2.2 wraps to 0.2, while -0.2 stays -0.2 until
            // the length is added, giving 1.8.
            v.position = std::fmod(v.position, length);
            if (v.position < 0) {
                v.position += length;
            }
            past = false;
        }
        it = past ? voices.erase(it) : std::next(it);
    }
}

} // namespace engine
