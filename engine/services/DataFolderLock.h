#pragma once
// DataFolderLock: one running game per data folder. Two instances on one folder would each save their
// own progress over the other's (the last writer wins), so the game holds an advisory lock (flock) on
// <folder>/kerbside.lock for as long as it runs, and a second instance is refused.
// Design notes:
// - The lock goes with the process: a killed run leaves the file but not the lock, so the next start
//   takes it at once. The file itself is never removed (removing it would let a third instance lock a
//   new file while the second still holds the old one).
// - A folder where no lock file can be made (read-only, no such place) is Unavailable, not InUse: the
//   run goes on, since nothing can be saved there anyway, and the saves say so.

#include <string>

namespace ks {

class DataFolderLock {
public:
    enum class Result { Held, InUse, Unavailable };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of folder (creating the folder and the lock file when missing); for InUse and
    // Unavailable a one-line reason naming the folder goes to `error`.
    Result Acquire(const std::string& folder, std::string& error);
    // Gives the lock back (also done by the destructor).
    void Release();
    bool Held() const { return fd_ >= 0; }

    static constexpr const char* kFileName = "kerbside.lock";

private:
    int fd_ = -1;
};

}  // namespace ks
