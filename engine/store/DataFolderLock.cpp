#include "engine/store/DataFolderLock.h"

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
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The pid is only a courtesy for the refusal message; the lock itself holds.
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    close(fd);
}

} // namespace engine
