/*
 * Zeroes the stored counter for a new installation before adding one, so that start returns 1.
 */
#include "kit/utils/KitAppOpenCount.h"

namespace kit {

int KitAppOpenCount::CountThisStart(bool newInstallation) {
    if (newInstallation) {
        SetAppOpenCount(0);
    }
    SetAppOpenCount(AppOpenCount() + 1);
    return AppOpenCount();
}

} // namespace kit
