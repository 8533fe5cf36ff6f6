// The physics types as the asset files name them: type names, field names in order, factories.
#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"

namespace ks {
namespace {

// Keeps the registry's order, so comparing the result with a list checks the order and the count
// of the fields as well as their names.
std::vector<std::string> FieldNames(const TypeInfo& info) {
    std::vector<std::string> names;
    for (const FieldInfo& f : info.fields) names.push_back(f.name);
    return names;
}

TEST(PhysicsTypes, RegisterEveryComponentWithItsFieldsInOrder) {
    TypeRegistry& registry = TypeRegistry::Instance();
    RegisterPhysicsTypes(registry);
    // If the second call added fields again, the exact list comparison below would fail on the
    // duplicates.
    RegisterPhysicsTypes(registry);  // a repeat changes nothing
    struct Case {
        const char* type;
        TypeKind kind;
        std::vector<std::string> fields;
    };
    // A collider's list starts with the two fields of Collider, isTrigger and center, then adds
    // its own.
    const Case cases[] = {
        {"Collider", TypeKind::AbstractComponent, {"isTrigger", "center"}},
        {"BoxCollider", TypeKind::Component, {"isTrigger", "center", "size"}},
        {"SphereCollider", TypeKind::Component, {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", TypeKind::Component, {"isTrigger", "center", "radius", "height"}},
        {"Rigidbody",
         TypeKind::Component,
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "sleepThreshold"}},
        {"CharacterJoint",
         TypeKind::Component,
         {"connectedBody", "anchor", "axis", "connectedAnchor", "swingAxis", "twistLimitSpring",
          "lowTwistLimit", "highTwistLimit", "swingLimitSpring", "swing1Limit", "swing2Limit",
          "enableCollision"}},
        {"SoftJointLimit", TypeKind::Record, {"limit", "bounciness", "contactDistance"}},
        {"SoftJointLimitSpring", TypeKind::Record, {"spring", "damper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* info = registry.Find(c.type);
        // Stops the test here, because the next lines read through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, c.kind);
        EXPECT_EQ(FieldNames(*info), c.fields);
    }
    const TypeInfo* box = registry.Find("BoxCollider");
    // The factory is checked before the call on the next line relies on it.
    ASSERT_TRUE(box->create);
    const std::unique_ptr<Component> made = box->create();
    EXPECT_NE(dynamic_cast<BoxCollider*>(made.get()), nullptr);
    // The abstract type is registered without a factory, yet its isInstance must accept a
    // BoxCollider, so a lookup by base type can match derived components.
    EXPECT_EQ(registry.Find("Collider")->create, nullptr);
    EXPECT_TRUE(registry.Find("Collider")->isInstance(*made));
}

}  // namespace
}  // namespace ks
