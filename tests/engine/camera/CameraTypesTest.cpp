// The registered field names: a camera written as an asset loads into a working main camera.
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraTypes.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

TEST(CameraTypesTest, AuthoredCameraLoadsWithEveryField) {
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterAssetTypes(registry);
    RegisterCameraTypes(registry);
    RegisterCameraTypes(registry);  // idempotent

    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Main");
    AssetError error;
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(scene, R"([
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "orthographic": true, "fieldOfView": 40, "orthographicSize": 7,
             "nearClipPlane": 0.1, "farClipPlane": 50, "depth": 2, "cullingMask": 33}]}])",
                                                  "scenes/Test.scene.json", &error))
        << error.Message();

    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 7.f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 50.f);
    EXPECT_FLOAT_EQ(camera->depth, 2.f);
    EXPECT_EQ(camera->cullingMask, 33);
}

}  // namespace
}  // namespace ks
