#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace kit {

// Sound and music clips by resource path ("Sounds/tap_ui", "Music/play"): the file is the path
// with ".ogg" or ".wav". Loaded once into the current audio device and kept. A missing or
// undecodable file is one logged error naming it; later asks for it give null quietly, so the
// game goes on silent for that cue.
class KitAudioClips {
public:
    static std::shared_ptr<engine::AudioClip> Load(std::string_view path);
    static void Clear();
};

} // namespace kit
