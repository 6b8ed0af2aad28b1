#include "engine/store/DataFolderLock.h"

#include "engine/base/Log.h"
#include "engine/store/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

// The holder writes its pid into the file so that the refusal can name it.
std::string HolderPid(int fd) {
    char buffer[32] = {};
    ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
    std::string pid(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
        pid.pop_back();
    }
    return pid;
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& error) {
    std::filesystem::path file = folder / DataFolder::LOCK_FILE;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    bool writable = fd >= 0;
    if (!writable && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder that cannot be written: an flock works on a file opened for reading, and
        // where there is no lock file either nobody can write there to need one. The store
        // then plays from a copy in memory.
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Log::Warning("The data folder " + folder.string() +
                         " cannot be written; running without its lock file");
            return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
        }
    }
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        std::string pid = HolderPid(fd);
        close(fd);
        if (err == EWOULDBLOCK) {
            error = "another copy of catseek" + (pid.empty() ? "" : " (pid " + pid + ")") +
                    " is already using the data folder " + folder.string() +
                    "; close it first, or start this one with --data-dir";
        } else {
            error = "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        return nullptr;
    }
    std::string pid = std::to_string(getpid()) + "\n";
    if (!writable) {
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
    }
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The pid is only a courtesy for the refusal message; the lock itself holds.
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) {
        close(fd);
    }
}

} // namespace engine
