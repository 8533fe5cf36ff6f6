#pragma once
// Fixture for physics tests: an engine with the physics system, an empty scene, and builders for bodies and
// colliders. Tests step the world directly (one fixed 0.02 s step per call) unless they test the engine loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"

namespace ks::test {

constexpr float kStep = 0.02f;

// Records trigger callbacks as "enter Other" / "exit Other".
class TriggerProbe : public Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Name()); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.AddSystem(&system);
        scene = &engine.CreateEmptyScene("Physics");
    }
    ~PhysicsTest() override { engine.RemoveSystem(&system); }

    PhysicsWorld& World() { return scene->Service<PhysicsWorld>(); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) World().Step(kStep);
    }

    GameObject& Object(const std::string& name, const Vector3& position = {}, Transform* parent = nullptr) {
        GameObject& go = scene->CreateGameObject(name, parent);
        if (parent)
            go.transform().SetLocalPosition(position);
        else
            go.transform().SetPosition(position);
        return go;
    }
    BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3::One(),
                     Transform* parent = nullptr) {
        BoxCollider& box = Object(name, position, parent).AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    SphereCollider& Sphere(const std::string& name, const Vector3& position, float radius = 0.5f,
                           Transform* parent = nullptr) {
        SphereCollider& sphere = Object(name, position, parent).AddComponent<SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    // A 20 x 1 x 20 box whose top is at y = 0.
    BoxCollider& Ground() { return Box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); }

    Engine engine;
    PhysicsSystem system;
    Scene* scene = nullptr;
};

}  // namespace ks::test
