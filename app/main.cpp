#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>

// The game's entry point. Until the window backend lands, this build only reports what it can do.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("catseek " CATSEEK_VERSION ": a hidden-object game with cats.\n"
                      "This build has the foundation only; the window comes next.");
            return 0;
        }
    }
    engine::Log::Info("catseek " CATSEEK_VERSION ": foundation build, no window yet");
    return 0;
}
