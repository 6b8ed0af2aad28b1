#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Proof that this process is the only copy of the game writing to a data folder: an flock on the
// folder's lock file, held until destruction (the kernel drops it if the process dies). In a
// folder that cannot be written the lock file is opened for reading, or done without when it is
// missing: nobody can write there, and the store plays from a copy in memory.
class DataFolderLock {
public:
    // Null, with a message for the player in `error`, when another process holds the folder.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                   std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd(fd) {}
    int fd;
};

} // namespace engine
