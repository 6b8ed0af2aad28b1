#pragma once

#include "kit/data/KitInt.h"

namespace kit {

// How many times the app has started, kept under "app_open_count": 0 on a new installation,
// one more at every start, so it reads 1 during the first run.
class KitAppOpenCount {
public:
    static inline KitInt appOpenCount{"app_open_count", 0};

    static int AppOpenCount() { return appOpenCount.Get(); }
    static void SetAppOpenCount(int value) { appOpenCount.Set(value); }
    // What the entry does at every start.
    static int CountThisStart(bool newInstallation);
};

} // namespace kit
