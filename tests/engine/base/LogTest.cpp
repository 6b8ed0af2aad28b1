/*
 * Log lines go both to a capturing sink and to a size-limited file, and the tests check what
 * reaches each.
 */
#include "engine/base/Log.h"
#include "tests/support/CapturedLog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::Log;
using engine::LogLevel;

TEST(Log, SinksSeeLinesAndFileRotates) {
    testsupport::CapturedLog captured;
    auto dir = std::filesystem::temp_directory_path() / "catseek_log_test";
    // Clears earlier runs, whose rotated file would otherwise satisfy the check below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The limit is small enough for the first two messages to pass it together.
    ASSERT_TRUE(Log::OpenFile(dir / "catseek.log", 64));
    Log::SetStderr(false);
    Log::Info("first line of the test");
    Log::Warning("second line, long enough to pass the limit");
    Log::Error("third");
    Log::SetStderr(true);
    // Closed before reading, so that buffered text is on disk.
    Log::CloseFile();

    EXPECT_TRUE(captured.Contains(LogLevel::Warning, "second line"));
    EXPECT_EQ(captured.Count(LogLevel::Error), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "catseek.log.1"));
    std::ifstream current(dir / "catseek.log");
    std::string text((std::istreambuf_iterator<char>(current)), {});
    EXPECT_NE(text.find("[error] third"), std::string::npos);
}

TEST(Log, InfoSwitchKeepsWarnings) {
    testsupport::CapturedLog captured;
    Log::SetStderr(false);
    Log::SetInfoEnabled(false);
    Log::Info("hidden");
    Log::Warning("shown");
    // These switches are shared by the whole process, so they are put back for later tests.
    Log::SetInfoEnabled(true);
    Log::SetStderr(true);
    EXPECT_FALSE(captured.Contains("hidden"));
    EXPECT_TRUE(captured.Contains("shown"));
}
