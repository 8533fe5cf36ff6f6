#pragma once
// AssetRef<T>: a reference to another asset by its path ("templates/Bullet", "Levels/Level 1").
// Design notes:
// - T is Template or a registered data-asset type. The asset loads on the first Get and stays cached for
//   the process; later Gets are a generation compare and a pointer read.
// - A failed load is logged once by the asset database and cached as "none", so a broken reference does
//   not retry (and log) every frame.
// - Data assets are shared by everyone who references them and outlive scene loads; GetMutable is for the
//   few data assets that keep run-time state (the level list remembers its last choice).

#include <cstdint>
#include <string>
#include <typeinfo>

namespace ks {

namespace detail {
// The cached asset at path, loading it if needed; null when it cannot be loaded (logged once).
void* LoadAssetForRef(const std::string& path, const std::type_info& type);
// Moves on whenever the asset caches are cleared.
uint32_t AssetCacheGeneration();
}  // namespace detail

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    // A reference to the asset at this path (nothing loads yet).
    explicit AssetRef(std::string path) : path_(std::move(path)) {}

    // The asset, loading it on first use; null when the path is empty or the asset cannot be loaded.
    const T* Get() const { return GetMutable(); }
    // The same asset, writable (run-time state of data assets).
    T* GetMutable() const {
        if (path_.empty()) return nullptr;
        const uint32_t generation = detail::AssetCacheGeneration();
        if (generation_ != generation) {
            cached_ = static_cast<T*>(detail::LoadAssetForRef(path_, typeid(T)));
            generation_ = generation;
        }
        return cached_;
    }
    const T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The asset path, "" for none.
    const std::string& Path() const { return path_; }
    // The last segment of the path ("Level 12" for "Levels/Level 12").
    std::string Name() const {
        const size_t slash = path_.rfind('/');
        return slash == std::string::npos ? path_ : path_.substr(slash + 1);
    }
    bool IsEmpty() const { return path_.empty(); }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.path_ == b.path_; }

private:
    std::string path_;
    mutable T* cached_ = nullptr;
    mutable uint32_t generation_ = 0;  // 0: never looked up (the database starts at 1)
};

}  // namespace ks
