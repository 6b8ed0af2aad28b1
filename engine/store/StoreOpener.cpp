/*
 * Turns one attempt to open the preference store into a StoreOpening the caller can act on: a
 * store, a store with a notice, or a refusal. Open asks PrefStore first and, when no store comes
 * back, chooses by the failure in StoreError. A busy or unwritable file leads to PlayFromCopy; a
 * damaged one leads to Recover, which moves the files away, reads rows from the moved copy and
 * restores them into a new store under the old name.
 */
#include "engine/store/StoreOpener.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreSalvage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>

namespace engine {
namespace {

// The empty suffix stands for the store file itself, so the loops below treat it and its two side
// files alike, with the store first.
constexpr const char* SIDE_FILES[] = {"", "-wal", "-shm"};

// Local time to the second. Two calls within one second give the same text, so MoveAside still has
// to test whether the name is taken.
std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

bool AnyExists(const std::string& base) {
    std::error_code ec;
    for (const char* side : SIDE_FILES) {
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        if (std::filesystem::exists(std::filesystem::symlink_status(base + side, ec))) {
            return true;
        }
    }
    return false;
}

// rename that fails rather than replace an existing name.
bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error) {
    // With the flag, the kernel tests for the target and renames in one step, so nothing can
    // appear under the new name in between.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EINVAL || errno == ENOSYS) {
        // A filesystem without the flag: the folder lock keeps other copies of the game out,
        // so checking first is enough.
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(to, ec)) &&
            std::rename(from.c_str(), to.c_str()) == 0) {
            return true;
        }
    }
    error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
    return false;
}

std::string DamageNotice(const std::vector<std::string>& kept,
                         const StoreOpener::DescribeKept& describe) {
    std::string text = "Your saved game was damaged, so it was put aside and a new save was "
                       "started. ";
    if (describe) {
        return text + describe(kept);
    }
    return text + (kept.empty() ? "Nothing could be kept."
                                : std::to_string(kept.size()) + " saved values were kept.");
}

void PlayFromCopy(StoreOpening& opening, const std::filesystem::path& file,
                  const std::string& problem) {
    opening.store = PrefStore::OpenCopyInMemory(file, problem);
    opening.notice = "Progress will not be saved: " + problem + ".";
}

void Recover(StoreOpening& opening, const std::filesystem::path& file,
             const StoreOpener::DescribeKept& describe) {
    std::string error;
    // The move comes first because the fresh store is opened at the same path, and a leftover WAL
    // there would belong to the damaged file.
    opening.movedAside = StoreOpener::MoveAside(file, error);
    if (opening.movedAside.empty()) {
        Log::Error("Cannot move the damaged preference store aside: " + error +
                   "; progress will not be saved");
        PlayFromCopy(opening, file, "the saved game is damaged and could not be replaced");
        return;
    }
    std::vector<StoredRow> rows = StoreSalvage::Read(opening.movedAside);
    StoreError why;
    opening.store = PrefStore::Open(file, why);
    if (!opening.store) {
        Log::Error("Cannot start a fresh preference store at " + file.string() + ": " +
                   why.message + "; progress will not be saved");
        // The code below uses the store without a null test, so an in-memory one takes its place
        // and still receives the salvaged rows for this run.
        opening.store = PrefStore::OpenInMemory();
        opening.notice = "Progress will not be saved: a new save could not be started.";
    }
    // Keys are listed only when Restore succeeds, so the log and the notice do not claim values
    // that did not reach the store.
    if (opening.store->Restore(rows)) {
        for (const auto& row : rows) {
            opening.keptKeys.push_back(row.key);
        }
    }
    std::string kept;
    for (const auto& key : opening.keptKeys) {
        kept += (kept.empty() ? "" : ", ") + key;
    }
    Log::Warning("Moved the damaged preference store to " + opening.movedAside.string() +
                 " and started a fresh one; kept " + std::to_string(opening.keptKeys.size()) +
                 " values" + (kept.empty() ? "" : " (" + kept + ")"));
    opening.store->SetString(Prefs::NOTICE_KEY, DamageNotice(opening.keptKeys, describe));
    opening.store->Flush();
}

} // namespace

std::filesystem::path StoreOpener::MoveAside(const std::filesystem::path& file,
                                             std::string& error) {
    std::string base = file.string() + ".damaged-" + Stamp();
    std::string name = base;
    // Tries base, then base-2, base-3 and so on. AnyExists checks the name with each suffix, so
    // the store and its side files can share one name, which SQLite needs to pair a database with
    // its WAL.
    for (int n = 2; AnyExists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    for (const char* side : SIDE_FILES) {
        std::string from = file.string() + side;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
            continue;
        }
        if (!RenameNoReplace(from, name + side, error)) {
            return {};
        }
    }
    return name;
}

StoreOpening StoreOpener::Open(const std::filesystem::path& file, const DescribeKept& describe) {
    StoreOpening opening;
    StoreError why;
    opening.store = PrefStore::Open(file, why);
    if (opening.store) {
        // A store that opened but cannot save at the moment is still handed out, together with the
        // notice.
        if (!opening.store->SaveProblem().empty()) {
            opening.notice = "Progress cannot be saved right now: " + opening.store->SaveProblem() +
                             ". The game keeps trying.";
        }
        return opening;
    }
    switch (why.failure) {
    // The one case that leaves the store null, with the refusal telling the caller why.
    case StoreFailure::BadPath:
        opening.refusal = "cannot keep progress in " + file.string() + ": " + why.message +
                          "; start the game with a shorter --data-dir";
        break;
    case StoreFailure::Busy:
        Log::Error("The preference store " + file.string() + " is held by another program (" +
                   why.message + "); playing from a copy in memory, progress will not be saved");
        PlayFromCopy(opening, file, "another program is using the saved game");
        break;
    case StoreFailure::ReadOnly:
        Log::Error("Cannot write the preference store " + file.string() + ": " + why.message +
                   "; playing from a copy in memory, progress will not be saved");
        PlayFromCopy(opening, file,
                     "the save folder " + file.parent_path().string() + " cannot be written");
        break;
    case StoreFailure::Damaged:
    // No store and no failure given is handled like damage, so the caller still gets a store.
    case StoreFailure::None:
        Log::Error("The preference store " + file.string() + " is damaged: " + why.message);
        Recover(opening, file, describe);
        break;
    }
    return opening;
}

} // namespace engine
