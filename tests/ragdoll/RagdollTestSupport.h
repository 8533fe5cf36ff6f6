#pragma once
// Shared pieces of the ragdoll tests: a model template made from the bundled humanoid with the ragdoll
// built as the authoring command builds it, and an enemy that records its hits.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "enemies/EnemyBase.h"
#include "engine/assets/AssetDatabase.h"
#include "ragdoll/RagdollAuthoring.h"
#include "ragdoll/RagdollController.h"

namespace ks::ragdoll_test {

// The bundled humanoid, loaded under `path` as a template of its own, with its ragdoll built.
inline const Template* RagdollModel(const std::string& path = "tests/ragdoll/Model") {
    std::ifstream in(AssetDatabase::TemplateFile("templates/characters/Humanoid"));
    std::stringstream text;
    text << in.rdbuf();
    AssetError error;
    Template* model = AssetDatabase::LoadTemplateFromText(text.str(), path, &error);
    EXPECT_NE(model, nullptr) << error.Message();
    if (!model) return nullptr;
    RagdollReport report;
    std::string problem;
    EXPECT_TRUE(BuildRagdoll(model->Root(), {}, report, problem)) << problem;
    return model;
}

// An enemy that records its hits and dies (going limp as a real one does) when told to.
class HitProbe : public EnemyBase {
public:
    struct Hit {
        float damage;
        MainAnimations reaction;
    };
    std::vector<Hit> hits;
    bool dieOnNextHit = false;

    void Shooted(float damage, MainAnimations hitReactionsAnim, bool& diedOut) override {
        hits.push_back({damage, hitReactionsAnim});
        diedOut = dieOnNextHit;
        if (!dieOnNextHit) return;
        died = true;
        if (RagdollController* ragdoll = GetComponentInChildren<RagdollController>())
            ragdoll->SetRagdollActive(true);
    }
};

}  // namespace ks::ragdoll_test
