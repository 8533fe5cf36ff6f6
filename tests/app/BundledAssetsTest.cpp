// The bundled content with every engine and game type registered: every asset loads, and every file is in
// the canonical form, so the authoring tools' write(load(x)) leaves it unchanged.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameRegistration.h"
#include "app/tool/GameAssetCheck.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"

namespace ks {
namespace {

class BundledAssetsTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes(TypeRegistry::Instance());
        RegisterGameTypes(TypeRegistry::Instance());
        const char* root = std::getenv("KS_ASSETS");
        ASSERT_NE(root, nullptr) << "KS_ASSETS names the assets folder";
        AssetError error;
        ASSERT_TRUE(AssetDatabase::SetRoot(root, &error)) << error.Message();
    }
};

TEST_F(BundledAssetsTest, EveryAssetLoads) {
    AssetError error;
    int checked = 0;
    EXPECT_TRUE(AssetDatabase::CheckAll(&error, &checked)) << error.Message();
    EXPECT_GT(checked, 10);
}

TEST_F(BundledAssetsTest, TheGameFindsWhatItNeeds) {
    AssetError error;
    ASSERT_TRUE(AssetDatabase::CheckAll(&error)) << error.Message();
    EXPECT_TRUE(tool::CheckGameAssets(error)) << error.Message();
}

TEST_F(BundledAssetsTest, EveryFileIsCanonical) {
    AssetError error;
    int checked = 0;
    EXPECT_TRUE(AssetDatabase::CheckAllCanonical(&error, &checked)) << error.Message();
}

}  // namespace
}  // namespace ks
