#pragma once
// PreferenceStore: integers and floats under string keys that survive restarts.
// Design notes:
// - Kept in prefs.json in its folder as {"ints": {"LevelIndex": 3}, "floats": {"PrefMoney": 1500.0}}, keys
//   sorted, pretty-printed so a person may edit it.
// - Every Set and Delete writes the whole file at once, atomically (Files::WriteAtomic); a failed write
//   is logged and the value stays in memory.
// - Reading is forgiving per key: a whole-number float under "ints" is that integer ("LevelIndex": 3.0).
//   A value that is really bad ("LevelIndex": "x", an unknown section) is dropped with a warning naming
//   it; every good key is kept, a copy of the file as it was goes to prefs.json.corrupt (then
//   .corrupt.1, .2, ... so no earlier copy is overwritten) and the file is rewritten with the good keys.
// - A key written twice keeps its first value; the later one is dropped like a bad value.
// - A text that is not a JSON object at all is moved aside the same way, with a warning, and the
//   defaults apply.
// - A prefs.json that exists but cannot be read (an I/O error, a folder in its place), or that cannot be
//   copied or moved aside, is kept as it is with a warning naming the file and the reason: the defaults
//   apply, values set in this run live in memory only, and the first skipped save says so once.
// - A key holds one kind: setting an int where a float was replaces it. A Get of the other kind, or of a
//   missing key, returns the default.
// - Current() is the store over DataFolder::Path(); it reopens when the data folder changes.
// - Opening removes the temporaries of prefs.json that a killed run left (Files::RemoveStaleTemporaries);
//   the game opens it only once it holds the data folder (DataFolderLock).

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ks {

struct PrefWrite {
    enum class Kind { Int, Float, Deleted };
    std::string_view key;
    Kind kind;
    int intValue = 0;
    float floatValue = 0.f;
};

class PreferenceStore {
public:
    // The store kept in <folder>/prefs.json (read now).
    explicit PreferenceStore(std::string folder);

    // The process's store over the data folder.
    static PreferenceStore& Current();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The file this store keeps.
    const std::string& FilePath() const { return path_; }
    const std::string& Folder() const { return folder_; }

    // Called after every write of any store (the trace records them); empty clears.
    using WriteListener = std::function<void(const PrefWrite& write)>;
    static void SetWriteListener(WriteListener listener);

private:
    void Read();
    void Save();
    void MoveAside(const std::string& why);
    // Never write the file again in this store's life (it could not be read or set aside).
    void Keep(const std::string& warning);
    void Notify(const PrefWrite& write);

    std::string folder_;
    std::string path_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    bool kept_ = false;
    bool skipLogged_ = false;
};

}  // namespace ks
