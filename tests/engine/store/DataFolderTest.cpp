/*
 * Checks where saves are kept and that one process at a time holds that place. Folder resolution
 * is driven by environment variables, which are changed for a scope and put back. The lock test
 * forks a real second process and hears back from it through a pipe and its exit status.
 */
#include "engine/store/DataFolder.h"
#include "engine/store/DataFolderLock.h"

#include "tests/engine/store/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using engine::DataFolder;
using engine::DataFolderLock;

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied into a string first, because setenv may invalidate the pointer
    // getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name;
    // Empty when the variable was not set, which makes the destructor unset it rather than set it
    // to "".
    std::optional<std::string> previous;
};

} // namespace

TEST(DataFolder, ResolvesTheArgumentThenXdgThenHome) {
    struct Case {
        const char* arg;
        // nullopt means unset, which differs from set but empty.
        std::optional<std::string> xdg;
        const char* expected;
    };
    // An argument wins over everything. An empty or relative XDG value counts as none, so the path
    // under HOME is used.
    const Case cases[] = {
        {"/srv/save", std::string("/xdg"), "/srv/save"},
        {"", std::string("/xdg"), "/xdg/catseek"},
        {"", std::string(""), "/home/player/.local/share/catseek"},
        {"", std::string("relative/xdg"), "/home/player/.local/share/catseek"},
        {"", std::nullopt, "/home/player/.local/share/catseek"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::Resolve(c.arg), c.expected) << c.arg << " " << c.xdg.value_or("-");
    }
}

TEST(DataFolder, EnsureCreatesNestedFoldersAndRefusesAFile) {
    storetest::TempFolder dir;
    std::string error;
    EXPECT_TRUE(DataFolder::Ensure(dir / "a/b", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
    // The temporary stream closes at the end of the statement, so the file is on disk before
    // Ensure meets it.
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(DataFolder::Ensure(dir / "file", error));
    EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
}

TEST(DataFolderLock, ASecondCopyIsRefusedUntilTheFirstLetsGo) {
    storetest::TempFolder dir;
    std::string error;
    auto first = DataFolderLock::Acquire(dir.Path(), error);
    ASSERT_TRUE(first) << error;

    // Another process, as a second copy of the game would be.
    int fds[2];
    // The pipe must exist before the fork for both processes to share it.
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        std::string childError;
        auto second = DataFolderLock::Acquire(dir.Path(), childError);
        ssize_t ignored = write(fds[1], childError.data(), childError.size());
        (void)ignored;
        // _exit skips destructors, so the child does not remove the parent's temporary folder.
        // Status 0 means the lock was refused.
        _exit(second ? 1 : 0);
    }
    // With the parent's write end closed, read returns 0 instead of hanging if the child exits
    // without a message.
    close(fds[1]);
    char buffer[512] = {};
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy got the lock";
    std::string message(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    // The pid is the parent's, since the parent holds the lock.
    EXPECT_NE(message.find("another copy of catseek (pid " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(dir.Path().string()), std::string::npos) << message;

    // Dropping the handle releases the lock, so the same folder can be taken again.
    first.reset();
    EXPECT_TRUE(DataFolderLock::Acquire(dir.Path(), error)) << error;
}
