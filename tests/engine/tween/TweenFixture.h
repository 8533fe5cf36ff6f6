#pragma once
// Shared fixture of the tween tests: an engine on the headless clock (60 fps, physics step 0.02 s) with an
// empty scene and the tween system added, and helpers that build small objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/AlphaTarget.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace ks::test {

// A component with an opacity, standing in for a UI graphic.
class FadeProbe : public AlphaTarget {
public:
    float alpha = 1.0f;
    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { engine.AddSystem(&tweens); }
    ~TweenTest() override { engine.RemoveSystem(&tweens); }

    // A root object at this world position.
    Transform& Make(const std::string& name, const Vector3& position = Vector3::Zero()) {
        GameObject& object = scene->CreateGameObject(name);
        object.transform().SetPosition(position);
        return object.transform();
    }
    TweenManager& Manager() { return scene->Service<TweenManager>(); }
    // Frames of 1/60 s that make up this many seconds.
    static int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    Engine engine;
    TweenSystem tweens;
    Scene* scene = &engine.CreateEmptyScene("Tween Test");
};

// Appends "name@frame" to a log of events, to check the order and timing of callbacks.
struct EventLog {
    Engine* engine;
    std::vector<std::string> events;
    TweenCallback Note(std::string name) {
        return [this, name = std::move(name)] {
            events.push_back(name + "@" + std::to_string(engine->FrameCount()));
        };
    }
};

}  // namespace ks::test
