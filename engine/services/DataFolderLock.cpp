/*
 * Takes an exclusive flock on a file in the data folder and keeps its descriptor open for as long
 * as the lock is held. Acquire drops any earlier lock first and sets fd_ only on success, so a
 * failed call leaves nothing held.
 */
#include "engine/services/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/services/Files.h"

namespace ks {

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    Release();
    const std::string file = folder + "/" + kFileName;
    if (!Files::CreateFolders(folder)) {
        error = "cannot create the data folder " + folder + "; it is not locked against a second instance";
        return Result::Unavailable;
    }
    // Close-on-exec keeps a program started by the game from inheriting the descriptor, which
    // would keep the lock alive after the game closes it.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + file + " (" + std::strerror(errno) +
                "); the data folder is not locked against a second instance";
        return Result::Unavailable;
    }
    // LOCK_NB fails at once instead of waiting for the other holder; an interrupting signal only
    // causes another try.
    int result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR) result = flock(fd, LOCK_EX | LOCK_NB);
    if (result != 0) {
        // Copied first, because close may overwrite errno.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK) {
            error = "the data folder " + folder + " is in use by another running game (" + file +
                    " is locked); one game at a time per data folder";
            return Result::InUse;
        }
        error = "cannot lock " + file + " (" + std::strerror(why) +
                "); the data folder is not locked against a second instance";
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Held;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    close(fd_);  // closing the only descriptor of the lock releases it
    fd_ = -1;
}

}  // namespace ks
