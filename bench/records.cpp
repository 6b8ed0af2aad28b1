// Saving and loading the three records against a bare SQLite upsert + commit + checkpoint of the
// same bytes (the store checkpoints after every flush so that the database file alone holds
// every save), and the bare upsert + commit without the checkpoint for what the checkpoint costs.
#include "engine/store/Prefs.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <stdlib.h>

namespace {

using engine::Prefs;
using engine::PrefStore;
using game::CatCollectionData;
using game::GameData;
using game::GameRecord;

// The static local runs its initialiser on the first call alone, so the benchmarks and the
// clean-up in main share one folder per process. mkdtemp overwrites the X's in place, which is why
// the pattern must be a writable string.
std::filesystem::path Folder() {
    static std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "catseek-bench-XXXXXX");
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

// Records of a mid-game player: a few dozen cats, some claimed missions.
void FillRecords() {
    // Each record is handed over by move, so the local pointers are empty afterwards and later
    // code reaches the records through Instance().
    auto data = GameData::CreateGameData();
    data->level = 42;
    data->dailyRewardClaimDailyReward = {0, 2, 3};
    GameData::SetInstance(std::move(data));
    auto record = std::make_unique<GameRecord>();
    record->Level = 42;
    record->Heart = 3;
    for (int id = 0; id < 30; ++id) {
        // The ids are spaced by three: 0, 3, 6 and so on up to 87.
        record->IdsCatFound.Add(id * 3);
    }
    GameRecord::Save(std::move(record));
    auto collection = std::make_unique<CatCollectionData>();
    for (int id = 1; id <= 14; ++id) {
        // The second argument is true for ids 5 and 10 only, so the collection holds both kinds of
        // entry.
        collection->UnlockCat(id, id % 5 == 0);
    }
    CatCollectionData::Save(std::move(collection));
}

void SaveThreeRecordsAndFlush(benchmark::State& state) {
    // The store is put in use before the records are filled, because filling them already calls
    // Save on two of them. All of this stays outside the timed loop.
    auto file = Folder() / "save.db";
    std::string error;
    Prefs::Use(PrefStore::Open(file, error));
    FillRecords();
    for (auto _ : state) {
        // Vary a value each time: SQLite skips the write of an identical row.
        GameRecord::Instance()->RemainTime++;
        GameRecord::Save();
        CatCollectionData::Save();
        GameData::Save();
    }
    Prefs::Use(nullptr);
}

void BareUpsert(benchmark::State& state, bool checkpoint) {
    auto file = Folder() / "bare.db";
    FillRecords();
    // The JSON is built once, before timing, so the bare figure holds SQLite work and no
    // serialisation. Texts and keys are paired by index and must keep the same order.
    std::string texts[] = {GameData::Instance()->ToJson(), GameRecord::Instance()->ToJson(),
                           CatCollectionData::Instance()->ToJson()};
    const char* keys[] = {"game_data", "game_record", "cat_collection_data"};
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // In WAL mode with synchronous=NORMAL a commit normally does not sync; the syncing is left to
    // the checkpoint. Both variants and their repetitions reuse the same file, hence IF NOT
    // EXISTS.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE IF NOT EXISTS "
                 "prefs(key TEXT PRIMARY KEY, kind TEXT, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs VALUES(?1,'string',?2) ON CONFLICT(key) DO UPDATE SET "
                       "kind=excluded.kind, value=excluded.value",
                       -1, &upsert, nullptr);
    int round = 0;
    for (auto _ : state) {
        // Overwrites one byte with A to Z in turn, starting again at A after 26 rounds, so the row
        // differs from the previous round while its length stays the same.
        texts[1][2] = static_cast<char>('A' + round++ % 26);
        // One transaction around the three upserts means one commit per round; IMMEDIATE takes the
        // write lock at the start.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < 3; ++i) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so keys and texts must
            // stay alive and unchanged until the step is done.
            sqlite3_bind_text(upsert, 1, keys[i], -1, SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, texts[i].data(), static_cast<int>(texts[i].size()),
                              SQLITE_STATIC);
            sqlite3_step(upsert);
            // A stepped statement has to be reset before it can be bound again for the next key.
            sqlite3_reset(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (checkpoint) {
            // TRUNCATE copies the log into the database file and then cuts the log to zero length.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalised statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void OpenStoreAndLoadThreeRecords(benchmark::State& state) {
    auto file = Folder() / "load.db";
    std::string error;
    Prefs::Use(PrefStore::Open(file, error));
    FillRecords();
    GameRecord::Save();
    CatCollectionData::Save();
    GameData::Save();
    // Lets go of the store used for writing, so that each timed round starts with an open of its
    // own.
    Prefs::Use(nullptr);
    for (auto _ : state) {
        Prefs::Use(PrefStore::Open(file, error));
        GameData::Load();
        GameRecord::Load();
        CatCollectionData::Load();
        benchmark::DoNotOptimize(GameRecord::Instance());
        // This is inside the loop, so the measured time includes letting go of the store as well
        // as opening and loading.
        Prefs::Use(nullptr);
    }
}

// The nine repetitions yield the median that BudgetReporter looks up by function name; renaming
// the function means changing the key there too.
BENCHMARK(SaveThreeRecordsAndFlush)->Repetitions(9)->ReportAggregatesOnly(true);
void BareUpsertCommitAndCheckpoint(benchmark::State& state) {
    BareUpsert(state, true);
}

void BareUpsertAndCommit(benchmark::State& state) {
    BareUpsert(state, false);
}

BENCHMARK(BareUpsertCommitAndCheckpoint)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BareUpsertAndCommit)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(OpenStoreAndLoadThreeRecords)->Repetitions(9)->ReportAggregatesOnly(true);

// Prints the console report and then the budgets, from the medians of this run.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                // These benchmarks keep the default unit, so the time arrives in nanoseconds:
                // 2,500,000 becomes 2.5 ms. Setting another Unit on a registration would break
                // this division.
                medianMs[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e6;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double save = medianMs["SaveThreeRecordsAndFlush"];
        double bare = medianMs["BareUpsertCommitAndCheckpoint"];
        double noCheckpoint = medianMs["BareUpsertAndCommit"];
        double load = medianMs["OpenStoreAndLoadThreeRecords"];
        std::printf("\nsave three records + flush: %.4f ms median (budget 5 ms), %.2fx the bare "
                    "upsert + commit + checkpoint of %.4f ms (budget 1.5x); the bare upsert + "
                    "commit alone takes %.4f ms\n",
                    save, save / bare, bare, noCheckpoint);
        std::printf("open the store + load three records: %.4f ms median (budget 10 ms)\n", load);
        // Reaching 5 ms or 10 ms exactly already fails, while exactly 1.5 times the bare time
        // passes: with a bare median of 2 ms, a save may take 3 ms. The figure without checkpoint
        // is only printed.
        failed = save >= 5.0 || save > 1.5 * bare || load >= 10.0;
    }
    bool failed = false;

private:
    std::map<std::string, double> medianMs;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    // The exit status carries the verdict, so a script can detect a missed budget without reading
    // the report.
    return reporter.failed ? 1 : 0;
}
