#include "platform/sdl/SdlDisplayLoss.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/store/Prefs.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace engine {
namespace {

using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

int OnDisplayLost(void*) {
    Log::Error("window: the connection to the display was lost; saving and quitting");
    if (Engine::TryCurrent()) {
        AppEvents::Current().RequestQuit();
    }
    Prefs::FlushAtExit();
    Log::Info("catseek: exit 1");
    Log::CloseFile();
    // Xlib cannot go on after this error; nothing of SDL may run again.
    _exit(1);
}

} // namespace

void SdlDisplayLoss::Install() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) {
        return;
    }
    // SDL loaded libX11 itself; take the same copy rather than link another.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    auto set =
        x11 ? reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler")) : nullptr;
    if (set) {
        set(OnDisplayLost);
    } else {
        Log::Warning("window: cannot watch for the display going away; progress since the last "
                     "save would be lost with it");
    }
    if (x11) {
        dlclose(x11);
    }
}

} // namespace engine
