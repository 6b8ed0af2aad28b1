/*
 * Keeps the process's current store in one static slot, which Store fills with an in-memory one
 * when it is empty, and joins a notice for this session with one saved in the store.
 */
#include "engine/store/Prefs.h"

#include <utility>

namespace engine {
namespace {

std::unique_ptr<PrefStore>& Slot() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

std::string& SessionNotice() {
    static std::string notice;
    return notice;
}

} // namespace

std::string Prefs::StartupNotice() {
    std::string notice = SessionNotice();
    std::string stored = GetString(NOTICE_KEY);
    if (!notice.empty() && !stored.empty()) {
        notice += "\n";
    }
    return notice + stored;
}

void Prefs::SetStartupNotice(std::string notice) {
    SessionNotice() = std::move(notice);
}

void Prefs::StartupNoticeShown() {
    SessionNotice().clear();
    // Without a saved notice there is nothing to delete, and no flush is forced.
    if (Has(NOTICE_KEY)) {
        Delete(NOTICE_KEY);
        Flush();
    }
}

PrefStore& Prefs::Store() {
    auto& store = Slot();
    if (!store) {
        store = PrefStore::OpenInMemory();
    }
    return *store;
}

void Prefs::Use(std::unique_ptr<PrefStore> store) {
    auto previous = Release();
    Slot() = std::move(store);
}

std::unique_ptr<PrefStore> Prefs::Release() {
    auto& store = Slot();
    if (store) {
        store->Flush();
    }
    // Empties the slot; the next call to Store creates an in-memory one.
    return std::exchange(store, nullptr);
}

} // namespace engine
