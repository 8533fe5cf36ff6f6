#pragma once
// Internal: the asset database's services for the readers (no JSON here).

#include <string>
#include <typeinfo>

namespace ks::detail {

// True when path is a valid asset path ("templates/Bullet": relative, no "..", no backslash).
bool IsAssetPath(const std::string& path);
// Checks that an {"asset": path} of target type resolves; false with the expectation on failure.
bool CheckAssetRef(const std::type_info& target, const std::string& path, std::string& expected);

}  // namespace ks::detail
