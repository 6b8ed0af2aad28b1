#pragma once

#include <functional>

namespace sdk {

// The cover the game draws while a resume advert is on its way (the game's AdLoading). The
// SDK layer opens and closes it through these hooks, which the game installs; without them
// both do nothing.
class AdCover {
public:
    static void Install(std::function<void()> open, std::function<void()> close) {
        Hooks().open = std::move(open);
        Hooks().close = std::move(close);
    }
    static void Open() {
        if (Hooks().open) {
            Hooks().open();
        }
    }
    static void Close() {
        if (Hooks().close) {
            Hooks().close();
        }
    }

private:
    struct Slots {
        std::function<void()> open, close;
    };
    static Slots& Hooks() {
        static Slots slots;
        return slots;
    }
};

} // namespace sdk
