#pragma once

#include "engine/store/PrefStore.h"

namespace engine {

// The game's way to its preference store. The app opens the store in the data folder and hands it
// over with Use; tests hand over a temporary or in-memory one. Until then an in-memory store
// serves, so nothing ever reads from a missing store.
class Prefs {
public:
    // Where a notice for the player waits until it has been shown (a damaged store's).
    static constexpr const char* NOTICE_KEY = "store_notice";

    // Flushes and replaces the current store.
    static void Use(std::unique_ptr<PrefStore> store);
    // Flushes the current store and gives it back to the caller, leaving an in-memory one.
    static std::unique_ptr<PrefStore> Release();
    static PrefStore& Store();

    static bool Has(std::string_view key) { return Store().Has(key); }
    static std::optional<PrefValue> Get(std::string_view key) { return Store().Get(key); }
    static int GetInt(std::string_view key, int fallback = 0) {
        return Store().GetInt(key, fallback);
    }
    static double GetFloat(std::string_view key, double fallback = 0) {
        return Store().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = {}) {
        return Store().GetString(key, fallback);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, double value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string value) {
        Store().SetString(key, std::move(value));
    }
    static void Delete(std::string_view key) { Store().Delete(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Flush() { return Store().Flush(); }
    // The last save, at exit: waits longer for another program to let go of the file.
    static bool FlushAtExit() { return Store().FlushWaiting(PrefStore::EXIT_WAIT_MS); }

    // What the player must be told about the store at start (a damaged save, progress that
    // cannot be saved), for the first screen to show; empty when there is nothing to tell.
    static std::string StartupNotice();
    // A notice for this start only.
    static void SetStartupNotice(std::string notice);
    // Called once the notice is on screen: it is not shown again.
    static void StartupNoticeShown();
};

} // namespace engine
