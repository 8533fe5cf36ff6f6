// Shapes are authored content: they load by name, an unknown primitive names its place, and the local
// bounds follow each primitive's own reading of `size`.
#include <gtest/gtest.h>

#include "engine/render/RenderTypes.h"
#include "engine/render/ShapeRenderer.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Checks ShapeRenderer as loaded content and as a plain object. The loading tests pass JSON text
// to AssetDatabase and read back either the component's fields or the error's path; the bounds
// test builds the component directly and needs no asset. SetUp registers the render types after
// the base fixture's own setup, because the JSON refers to the component by its type name.
class ShapeRendererTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        RegisterRenderTypes(TypeRegistry::Instance());
    }
};

TEST_F(ShapeRendererTest, LoadsEveryFieldByName) {
    const Template* t = AssetDatabase::LoadTemplateFromText(R"({"name": "Gun", "components": [
        {"type": "ShapeRenderer", "primitive": "Cylinder", "center": [0, 0.1, 0.2],
         "size": [0.05, 0.3, 0.05], "color": [0.2, 0.2, 0.25, 1]}]})",
                                                            "templates/Gun");
    ASSERT_NE(t, nullptr);
    // The component is looked up on the template's root, so nothing has to be instantiated to read
    // the loaded values.
    const auto* shape = t->Root().GetComponent<ShapeRenderer>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->primitive, ShapePrimitive::Cylinder);
    EXPECT_FLOAT_EQ(shape->center.z, 0.2f);
    EXPECT_FLOAT_EQ(shape->size.y, 0.3f);
    EXPECT_FLOAT_EQ(shape->color.b, 0.25f);
}

TEST_F(ShapeRendererTest, AnUnknownPrimitiveNamesItsField) {
    AssetError error;
    EXPECT_EQ(AssetDatabase::LoadTemplateFromText(
                  R"({"name": "X", "components": [{"type": "ShapeRenderer", "primitive": "Cone"}]})",
                  "templates/X", &error),
              nullptr);
    // The path gives the index in the components array and then the field, so the message leads to
    // the exact value in the file.
    EXPECT_EQ(error.jsonPath, "components[0].primitive");
}

TEST_F(ShapeRendererTest, BoundsFollowThePrimitive) {
    struct Case {
        const char* name;
        ShapePrimitive primitive;
        float minY, maxY;
    };
    // With centre y 1 and size y 2, box and capsule reach from 1 - 1 = 0 to 1 + 1 = 2. The plane
    // ignores size.y and stays at the centre's height, 1.
    const Case cases[] = {
        {"box", ShapePrimitive::Box, 0.f, 2.f},
        {"capsule", ShapePrimitive::Capsule, 0.f, 2.f},
        {"plane has no thickness", ShapePrimitive::Plane, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        ShapeRenderer shape;
        shape.primitive = c.primitive;
        shape.center = {0.f, 1.f, 0.f};
        shape.size = {1.f, 2.f, 3.f};
        EXPECT_FLOAT_EQ(shape.LocalMin().y, c.minY) << c.name;
        EXPECT_FLOAT_EQ(shape.LocalMax().y, c.maxY) << c.name;
        // Depth is read alike by all three: half of size.z 3 around centre z 0 gives 1.5, for the
        // plane too.
        EXPECT_FLOAT_EQ(shape.LocalMax().z, 1.5f) << c.name;
    }
}

}  // namespace
}  // namespace ks::test
