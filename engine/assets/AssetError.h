#pragma once
// AssetError: what went wrong in an asset file, precise enough to fix it without a debugger.
// Design notes:
// - file is the path as the loader opened it ("assets/templates/Enemy.template.json"), jsonPath the
//   place inside it ("children[2].components[0].coverWalls[1]", empty for the whole file), expected what
//   the loader wanted there ("expected a reference {\"ref\": ...}").
// - Loaders return errors; they never throw across the API.

#include <string>

namespace ks {

struct AssetError {
    std::string file;
    std::string jsonPath;
    std::string expected;

    // "file: jsonPath: expected ..." (the path part is left out when empty).
    std::string Message() const {
        std::string out = file;
        if (!jsonPath.empty()) out += ": " + jsonPath;
        out += ": " + expected;
        return out;
    }
};

}  // namespace ks
