#pragma once
// A scratch folder for the file-reading fuzz targets: made once (in /dev/shm when there is one, so the
// syncs of every save cost nothing), emptied before each input, and helpers to read what is in it.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ks::fuzz {

// Stops the fuzzer at the input that broke a property (libFuzzer saves it as a crash).
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

class FuzzFolder {
public:
    FuzzFolder() {
        std::string pattern =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm/ks-fuzz-XXXXXX" : "/tmp/ks-fuzz-XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    void Clear() const {
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            std::filesystem::remove_all(entry.path());
    }
    void Write(const std::string& name, std::string_view text) const {
        std::ofstream(File(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // No temporary of an atomic write is left behind.
    bool NoTemporaries() const {
        for (const std::string& name : Names())
            if (name.find(".tmp-") != std::string::npos) return false;
        return true;
    }

private:
    std::string path_;
};

}  // namespace ks::fuzz
