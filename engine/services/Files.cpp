#include "engine/services/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace ks::Files {
namespace {

FailureHook& Hook() {
    static FailureHook hook;
    return hook;
}

bool Injected(AtomicWriteStep step, const std::string& path) {
    return Hook() && Hook()(step, path);
}

OperationFailureHook& OperationHook() {
    static OperationFailureHook hook;
    return hook;
}

bool Injected(FileOperation operation, const std::string& path) {
    return OperationHook() && OperationHook()(operation, path);
}

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

constexpr std::string_view kTempInfix = ".tmp-";
constexpr size_t kTempRandomLength = 6;  // the XXXXXX of mkstemp

// The folder of path, into out (kept storage: a save allocates nothing once warm).
void FolderOf(const std::string& path, std::string& out) {
    const size_t slash = path.find_last_of('/');
    // clear and append, not assign: g++ 12 sees false overlaps in assign once this is inlined
    // (-Werror=restrict).
    out.clear();
    if (slash == std::string::npos)
        out.push_back('.');
    else
        out.append(path, 0, slash == 0 ? 1 : slash);
}

std::string FolderOf(const std::string& path) {
    std::string folder;
    FolderOf(path, folder);
    return folder;
}

// A rename is durable only once the folder entry is on disk.
bool SyncFolder(const std::string& path) {
    thread_local std::string folder;
    FolderOf(path, folder);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = fsync(fd);
    while (result != 0 && errno == EINTR) result = fsync(fd);
    const int saved = errno;
    close(fd);
    errno = saved;
    return result == 0;
}

// Exactly what mkstemp makes of <target>.tmp-XXXXXX: six ASCII letters or digits.
bool IsTemporaryOf(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + kTempInfix.size() + kTempRandomLength) return false;
    if (name.substr(0, target.size()) != target) return false;
    if (name.substr(target.size(), kTempInfix.size()) != kTempInfix) return false;
    for (char c : name.substr(target.size() + kTempInfix.size())) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

}  // namespace

void SetFailureHook(FailureHook hook) {
    Hook() = std::move(hook);
}

void SetOperationFailureHook(OperationFailureHook hook) {
    OperationHook() = std::move(hook);
}

WrittenFile::WrittenFile(WrittenFile&& other) noexcept : descriptor_(other.descriptor_), look_(other.look_) {
    other.descriptor_ = -1;
}

WrittenFile& WrittenFile::operator=(WrittenFile&& other) noexcept {
    if (this != &other) {
        Release();
        descriptor_ = other.descriptor_;
        look_ = other.look_;
        other.descriptor_ = -1;
    }
    return *this;
}

WrittenFile::~WrittenFile() {
    Release();
}

void WrittenFile::Release() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
}

bool WrittenFile::LookAt(int descriptor, Look& out) {
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    out.device = info.st_dev;
    out.inode = info.st_ino;
    out.links = info.st_nlink;
    out.mode = info.st_mode;
    out.size = info.st_size;
    out.modifiedSeconds = info.st_mtim.tv_sec;
    out.modifiedNanos = info.st_mtim.tv_nsec;
    out.changedSeconds = info.st_ctim.tv_sec;
    out.changedNanos = info.st_ctim.tv_nsec;
    return true;
}

bool WrittenFile::Hold(int descriptor) {
    Release();
    if (!LookAt(descriptor, look_)) {
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    return true;
}

bool WrittenFile::Holds(const std::string& path, std::string_view text) const {
    if (descriptor_ < 0 || static_cast<long long>(text.size()) != look_.size) return false;
    // The held file as it is now, and what the path leads to now: the same file, with the same times, size
    // links and mode as when it was written (a rename onto it or away, a write, a truncation, a new link
    // or a chmod all show), and the path names it (not a new file that took its place).
    Look now;
    if (!LookAt(descriptor_, now) || now != look_) return false;
    struct stat atPath {};
    if (stat(path.c_str(), &atPath) != 0) return false;
    if (atPath.st_dev != look_.device || atPath.st_ino != look_.inode) return false;
    // Times move in clock ticks, so a change within the tick of the write may not show in them: the
    // bytes are what settles it.
    return SameBytes(text);
}

bool WrittenFile::SameBytes(std::string_view text) const {
    char buffer[4096];
    size_t at = 0;
    for (;;) {
        const ssize_t n = pread(descriptor_, buffer, sizeof(buffer), static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return at == text.size();
        const size_t got = static_cast<size_t>(n);
        if (got > text.size() - at || std::memcmp(buffer, text.data() + at, got) != 0) return false;
        at += got;
    }
}

bool WriteAtomic(const std::string& path, std::string_view text, std::string* error, WrittenFile* heldOut) {
    if (heldOut) heldOut->Release();
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    // The temporary lives beside the target so the rename stays on one file system. Its name is built in
    // storage kept from one write to the next, as the game saves its data while it plays.
    thread_local std::string temp;
    temp.assign(path);
    temp += kTempInfix;
    temp.append(kTempRandomLength, 'X');
    if (Injected(AtomicWriteStep::Create, path)) return fail("cannot create a temporary file for " + path);
    const int fd = mkstemp(temp.data());
    if (fd < 0) return fail(Reason("cannot create a temporary file for", path));
    auto abandon = [&](std::string reason) {
        close(fd);
        std::remove(temp.c_str());
        return fail(std::move(reason));
    };
    size_t written = 0;
    while (written < text.size()) {
        if (Injected(AtomicWriteStep::Write, path)) return abandon("cannot write " + temp);
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(Reason("cannot write", temp));
        }
        written += static_cast<size_t>(n);
    }
    if (text.empty() && Injected(AtomicWriteStep::Write, path)) return abandon("cannot write " + temp);
    if (Injected(AtomicWriteStep::Sync, path) || fsync(fd) != 0) return abandon(Reason("cannot flush", temp));
    // mkstemp makes the file private; data files are ordinary user files.
    fchmod(fd, 0644);
    // A second descriptor of the same open file outlives the rename, for the caller to hold.
    const int kept = heldOut ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    auto release = [&] {
        if (kept >= 0) close(kept);
    };
    if (close(fd) != 0) {
        release();
        std::remove(temp.c_str());
        return fail(Reason("cannot close", temp));
    }
    if (Injected(AtomicWriteStep::Rename, path) || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::string reason = Reason("cannot rename the temporary file onto", path);
        release();
        std::remove(temp.c_str());
        return fail(std::move(reason));
    }
    // The new file is in place; without this a power cut may still bring back the old one (or none).
    if (Injected(AtomicWriteStep::SyncFolder, path) || !SyncFolder(path)) {
        release();
        return fail(Reason("cannot flush the folder of", path));
    }
    // Held only once the rename has stamped it: its look from now on is the one to compare with.
    if (kept >= 0) heldOut->Hold(kept);
    return true;
}

int RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const size_t slash = path.find_last_of('/');
    const std::string target = slash == std::string::npos ? path : path.substr(slash + 1);
    if (target.empty()) return 0;
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        // symlink_status: a link named like a temporary is not one of ours.
        if (!std::filesystem::is_regular_file(it->symlink_status(fileEc))) continue;
        if (!IsTemporaryOf(it->path().filename().string(), target)) continue;
        if (std::filesystem::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

bool ReadText(const std::string& path, std::string& out, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (Injected(FileOperation::Read, path)) return fail("cannot read " + path + ": " + std::strerror(EIO));
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(Reason("cannot open", path));
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return fail("cannot read " + path + ": it is a folder");
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            std::string reason = Reason("cannot read", path);
            close(fd);
            return fail(std::move(reason));
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    out = std::move(text);
    return true;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Absent(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return false;
    return errno == ENOENT || errno == ENOTDIR;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool Remove(const std::string& path) {
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

bool Move(const std::string& from, const std::string& to) {
    if (Injected(FileOperation::Move, from)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string UnusedPath(const std::string& path) {
    std::string candidate = path;
    // symlink_status: even a dangling link is something a rename would replace.
    const auto taken = [](const std::string& p) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
    };
    for (int n = 1; taken(candidate); ++n) candidate = path + "." + std::to_string(n);
    return candidate;
}

bool CreateFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path base(folder);
    std::filesystem::recursive_directory_iterator it(base, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        out.push_back(std::filesystem::relative(it->path(), base, fileEc).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ks::Files
