#include "engine/store/PrefStore.h"

#include "tests/engine/store/TempFolder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine::PrefStore;

namespace {

// A record of a realistic size that names its save number, so a half-written save would show.
std::string RecordText(int save) {
    return "{\"level\":" + std::to_string(save) + ",\"padding\":\"" + std::string(300, 'x') + "\"}";
}

// The child: saves a record and a counter in one flush, over and over, and tells the parent the
// number of every save that Flush reported done.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int ackFd) {
    std::string error;
    auto store = PrefStore::Open(file, error);
    if (!store) {
        _exit(2);
    }
    for (int save = 1;; ++save) {
        store->SetString("game_data", RecordText(save));
        store->SetInt("save", save);
        if (!store->Flush()) {
            _exit(3);
        }
        if (write(ackFd, &save, sizeof save) != sizeof save) {
            _exit(4);
        }
    }
}

// Kills a saving child `delay` after it started (or, with `afterFirstSave`, after its first
// acknowledged save, however long opening the store took on a loaded machine) and returns the
// last save it acknowledged (0 for none).
int KillWhileSaving(const std::filesystem::path& file, std::chrono::microseconds delay,
                    bool afterFirstSave) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        SaveForever(file, fds[1]);
    }
    close(fds[1]);
    int last = 0;
    int save = 0;
    if (afterFirstSave && read(fds[0], &save, sizeof save) == sizeof save) {
        last = save;
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    while (read(fds[0], &save, sizeof save) == sizeof save) {
        last = save;
    }
    close(fds[0]);
    return last;
}

} // namespace

TEST(PrefStoreKill, AKilledSaverLeavesAnIntactStoreWithItsLastAcknowledgedSave) {
    std::mt19937 random(std::random_device{}());
    // The first runs kill during the store's creation, the later ones in the middle of saving.
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int runsWithSaves = 0;
    for (int run = 0; run < 40; ++run) {
        storetest::TempFolder dir;
        auto file = dir / "prefs.db";
        auto delay = std::chrono::microseconds(run < 5 ? run * 500 : delayUs(random));
        int acknowledged = KillWhileSaving(file, delay, run >= 5);
        if (!std::filesystem::exists(file)) {
            EXPECT_EQ(acknowledged, 0);
            continue;
        }
        SCOPED_TRACE("run " + std::to_string(run) + ", acknowledged " +
                     std::to_string(acknowledged));
        EXPECT_EQ(storetest::Query(file, "pragma integrity_check"), "ok");
        std::string error;
        auto store = PrefStore::Open(file, error);
        ASSERT_TRUE(store) << error;
        int saved = store->GetInt("save");
        EXPECT_GE(saved, acknowledged);
        EXPECT_EQ(store->GetString("game_data"), saved ? RecordText(saved) : "")
            << "the record and the counter were flushed together";
        runsWithSaves += acknowledged > 0;
    }
    EXPECT_GT(runsWithSaves, 20) << "most runs should kill the child in the middle of saving";
}
