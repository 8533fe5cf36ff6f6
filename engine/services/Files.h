#pragma once
// Files: the few file operations the engine needs, with atomic replacement.
// Design notes:
// - WriteAtomic writes a temporary file in the target's folder (<target>.tmp-XXXXXX), flushes and fsyncs
//   it, renames it over the target and fsyncs the folder: a crash or failure at any point leaves either
//   the old file or the new one, whole, and once it returns true the new one survives a power cut too.
//   The temporary's and the folder's names are built in storage kept per thread, so a successful write
//   makes no heap allocation once warm (the game saves while it plays).
// - A process killed mid-write leaves its temporary behind; RemoveStaleTemporaries clears exactly those
//   of one target (and nothing else), for a store to call when it opens its file.
// - Tests inject a failure at any step through SetFailureHook; the temporary file is always removed.
// - A WrittenFile keeps the file that a WriteAtomic put in place open, with its identity and times as they
//   were then. Holds() tells, by a look and a read of at most the text's length, whether the path still
//   leads to that very file, untouched since, with exactly the given bytes: only then may a caller skip a
//   write of the same bytes, as they are already there and on disk. Holding the file open keeps its inode
//   number from passing to a new file made in its place; a change in place shows in its times or bytes.
// - ReadText reports every failure, including one in the middle of the file, so a caller never takes a
//   cut-short text for the whole file. Tests make a read or a move fail through SetOperationFailureHook.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

enum class AtomicWriteStep { Create, Write, Sync, Rename, SyncFolder };
enum class FileOperation { Read, Move };

namespace Files {

// The file a WriteAtomic put in place, held open; move-only, closes on destruction.
class WrittenFile {
public:
    WrittenFile() = default;
    WrittenFile(WrittenFile&& other) noexcept;
    WrittenFile& operator=(WrittenFile&& other) noexcept;
    WrittenFile(const WrittenFile&) = delete;
    WrittenFile& operator=(const WrittenFile&) = delete;
    ~WrittenFile();

    // Takes the open descriptor of a file just written and records how it looks now; false (and the
    // descriptor closed, nothing held) when it cannot be looked at.
    bool Hold(int descriptor);
    void Release();
    bool Held() const { return descriptor_ >= 0; }
    // True when path is still the held file, unchanged since Hold, and its bytes are exactly text.
    bool Holds(const std::string& path, std::string_view text) const;

private:
    struct Look {
        unsigned long long device = 0, inode = 0, links = 0, mode = 0;
        long long size = 0, modifiedSeconds = 0, modifiedNanos = 0, changedSeconds = 0, changedNanos = 0;
        bool operator==(const Look&) const = default;
    };
    static bool LookAt(int descriptor, Look& out);
    bool SameBytes(std::string_view text) const;

    int descriptor_ = -1;
    Look look_;
};

// Replaces the file at path with text atomically; false with a reason in `error` on failure. With
// `written`, a success leaves the new file held there (and a failure leaves nothing held).
bool WriteAtomic(const std::string& path, std::string_view text, std::string* error = nullptr,
                 WrittenFile* written = nullptr);
// Removes the temporaries WriteAtomic left for this target (<path>.tmp- and six letters or digits);
// the number removed. Call it only while no other writer of the file can be running.
int RemoveStaleTemporaries(const std::string& path);
// The whole file; false with a reason in `error` when it cannot be read (out is then untouched).
bool ReadText(const std::string& path, std::string& out, std::string* error = nullptr);
bool Exists(const std::string& path);
// True only when nothing is at path. Unlike !Exists, a failure to look (a folder that may not be
// searched) is not taken for absence, so a file that may be there is never treated as missing.
bool Absent(const std::string& path);
bool IsFolder(const std::string& path);
// Removes a file; false when there was none or it could not be removed.
bool Remove(const std::string& path);
// Renames a file (same file system); false on failure.
bool Move(const std::string& from, const std::string& to);
// The first of path, path.1, path.2, ... that nothing exists at, so that a copy never replaces another.
std::string UnusedPath(const std::string& path);
// Creates a folder and its parents; true when it exists afterwards.
bool CreateFolders(const std::string& path);
// Every regular file below folder (recursively), as paths relative to it with '/', sorted.
std::vector<std::string> ListFiles(const std::string& folder);

// Returns true to make WriteAtomic fail at that step (tests only); an empty hook clears it.
using FailureHook = std::function<bool(AtomicWriteStep step, const std::string& path)>;
void SetFailureHook(FailureHook hook);
// Returns true to make ReadText (with an input/output error) or Move of that path fail (tests only); an
// empty hook clears it.
using OperationFailureHook = std::function<bool(FileOperation operation, const std::string& path)>;
void SetOperationFailureHook(OperationFailureHook hook);

}  // namespace Files
}  // namespace ks
