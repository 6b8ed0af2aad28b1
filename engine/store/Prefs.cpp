#include "engine/store/Prefs.h"

#include <utility>

namespace engine {
namespace {

std::unique_ptr<PrefStore>& Slot() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

} // namespace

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
    return std::exchange(store, nullptr);
}

} // namespace engine
