// check-assets: loads and validates every asset (settings, data assets, templates, scenes), then what the
// game needs of them (GameAssetCheck.h), and fails on the first bad one; with --canonical also requires
// that every file writes back to the same content.
#include <iostream>

#include "app/tool/GameAssetCheck.h"
#include "app/tool/ToolCommand.h"
#include "engine/assets/AssetDatabase.h"

namespace ks::tool {
namespace {

int CheckAssets(const ToolContext& context) {
    AssetError error;
    int checked = 0;
    bool ok = AssetDatabase::CheckAll(&error, &checked) && CheckGameAssets(error);
    if (ok && context.Flag("--canonical")) ok = AssetDatabase::CheckAllCanonical(&error);
    if (!ok) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    std::cout << "check-assets: " << checked << " assets in " << context.assets << " are sound\n";
    return 0;
}

const ToolCommand command{
    "check-assets",
    "Load and validate every asset; print the first error and exit 1, or exit 0 when all are sound",
    {{"--canonical", "Also require every asset to be in the canonical written form", ToolOption::Kind::Flag}},
    CheckAssets,
};
const ToolCommandRegistrar registrar(command);

}  // namespace
}  // namespace ks::tool
