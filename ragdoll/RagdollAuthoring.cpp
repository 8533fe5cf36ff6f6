/*
 * Runs each authoring command as load, change in memory, save: a step that fails returns false
 * with the error filled before anything is saved. BuildRagdoll and FillProperties do the work on a
 * plain object, and the template commands wrap them with loading, error reporting and saving. Add,
 * properties and copy all end in FillProperties, so their body, joint and part counts are made the
 * same way. A temporary RagdollCreator does the building and clearing.
 */
#include "ragdoll/RagdollAuthoring.h"

#include "core/SceneObjectExtension.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "player/AnimationController.h"
#include "ragdoll/AnimationPoseControl.h"
#include "ragdoll/BodyPart.h"
#include "ragdoll/RagdollController.h"
#include "ragdoll/RagdollCreator.h"

namespace ks {
namespace {

// The message is worded as what the template should have held, which is why the problem texts here
// begin like "a model without a ragdoll".
AssetError ErrorIn(const Template& tmpl, std::string expected) {
    return {AssetDatabase::TemplateFile(tmpl.Path()), "", std::move(expected)};
}

template <class T>
T& FindOrAdd(GameObject& object) {
    // A component already there is kept with its settings, so running a command again does not
    // stack a second one.
    if (T* found = object.GetComponent<T>()) return *found;
    return object.AddComponent<T>();
}

// A creator with these settings on the model's root for the length of one command.
class ScopedCreator {
public:
    ScopedCreator(GameObject& root, const RagdollAddOptions& options)
        : creator_(&root.AddComponent<RagdollCreator>()) {
        creator_->extraSizeFactor = options.sizeFactor;
        for (const std::string& hand : options.hands) creator_->addingPrefabs.emplace_back(hand);
    }
    // Destroyed at once rather than later, so the helper is gone before the template is saved.
    // This covers the early failure returns too.
    ~ScopedCreator() { creator_->gameObject().scene().DestroyImmediate(*creator_); }
    // A copy would destroy the same component a second time.
    ScopedCreator(const ScopedCreator&) = delete;
    ScopedCreator& operator=(const ScopedCreator&) = delete;
    RagdollCreator& operator*() const { return *creator_; }
    RagdollCreator* operator->() const { return creator_; }

private:
    RagdollCreator* creator_;
};

// Lists of the controller and a typed BodyPart on every body.
void FillProperties(GameObject& root, RagdollReport& report) {
    RagdollController& controller = FindOrAdd<RagdollController>(root);
    // Refills the lists from the active objects first, as everything below walks
    // controller.rigidbodies. A body on an inactive object therefore gets no part here and is not
    // counted.
    controller.GetRagdollProperties();
    bool missingParts = false;
    for (const Ref<Rigidbody>& body : controller.rigidbodies)
        if (body && !body->GetComponent<BodyPart>()) missingParts = true;
    if (missingParts) {
        // Checks each body again, so one that already has a part is not given a second.
        for (const Ref<Rigidbody>& body : controller.rigidbodies)
            if (Rigidbody* b = body.Get(); b && !b->GetComponent<BodyPart>())
                b->gameObject().AddComponent<BodyPart>().SetBodyPartType();
    }
    // Runs over old and new parts alike, so a bone renamed since the last run gets the type of its
    // new name, if the table has it.
    controller.SetBodyPart();
    report.bodies = static_cast<int>(controller.rigidbodies.size());
    // Counts components, not bodies: a body carrying two joints adds 2 to joints and 1 to bodies.
    report.bodyParts = 0;
    report.joints = 0;
    for (const Ref<Rigidbody>& body : controller.rigidbodies)
        if (const Rigidbody* b = body.Get()) {
            report.bodyParts += static_cast<int>(b->GetComponents<BodyPart>().size());
            report.joints += static_cast<int>(b->GetComponents<CharacterJoint>().size());
        }
}

// The first of the bones that already carries a rigid body, or "".
std::string BoneWithBody(const GameObject& root, const std::vector<std::string>& bones) {
    // A listed name with no bone in the model is passed over; this looks only for bodies already
    // there.
    for (const std::string& name : bones)
        if (const Transform* bone = SceneObjectExtension::FindDeepChild(root.transform(), name))
            if (bone->gameObject().GetComponent<Rigidbody>()) return name;
    return "";
}

}  // namespace

bool BuildRagdoll(GameObject& root, const RagdollAddOptions& options, RagdollReport& report,
                  std::string& problem) {
    {
        // The inner block ends the creator's life before the steps below, so they work on the
        // model without it.
        ScopedCreator creator(root, options);
        // Checked before AddRagdoll, so a refused model keeps its bodies as they were.
        if (const std::string built = BoneWithBody(root, creator->mixamoBones); !built.empty()) {
            problem = "a model without a ragdoll; \"" + built +
                      "\" already has a Rigidbody (run \"ragdoll clear\" first)";
            return false;
        }
        if (!creator->AddRagdoll(&problem)) return false;
    }
    // Stored animated: the bodies follow the bones until the enemy dies.
    for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>(true)) body->isKinematic = true;
    if (!options.hands.empty())
        if (AnimationController* animation = root.GetComponent<AnimationController>()) animation->GetPoints();
    FillProperties(root, report);
    return true;
}

void FillRagdollProperties(GameObject& root, RagdollReport& report) {
    FillProperties(root, report);
}

bool AddRagdollToTemplate(const std::string& templatePath, const RagdollAddOptions& options,
                          RagdollReport& report, AssetError& error) {
    Template* tmpl = AssetDatabase::LoadTemplate(templatePath, &error);
    if (!tmpl) return false;
    std::string problem;
    if (!BuildRagdoll(tmpl->Root(), options, report, problem)) {
        // BuildRagdoll also runs on objects that have no template, so it returns plain text; the
        // file is attached here.
        error = ErrorIn(*tmpl, problem);
        return false;
    }
    return AssetDatabase::SaveTemplate(*tmpl, &error);
}

bool ClearRagdollOnTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error) {
    Template* tmpl = AssetDatabase::LoadTemplate(templatePath, &error);
    if (!tmpl) return false;
    GameObject& root = tmpl->Root();
    {
        ScopedCreator creator(root, {});
        std::string problem;
        if (!creator->ClearRagdoll(&problem)) {
            error = ErrorIn(*tmpl, problem);
            return false;
        }
    }
    // The lists were filled with the components just taken off. Emptying them also makes copy
    // refuse this model as a source until it has a ragdoll again.
    if (RagdollController* controller = root.GetComponent<RagdollController>()) {
        controller->rigidbodies.clear();
        controller->colliders.clear();
    }
    report = {};
    // Inactive objects are included, unlike in FillProperties, so the count covers parts on hidden
    // pieces. The other counts stay 0.
    report.bodyParts = static_cast<int>(root.GetComponentsInChildren<BodyPart>(true).size());
    return AssetDatabase::SaveTemplate(*tmpl, &error);
}

bool RagdollPropertiesOfTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error) {
    Template* tmpl = AssetDatabase::LoadTemplate(templatePath, &error);
    if (!tmpl) return false;
    FillProperties(tmpl->Root(), report);
    return AssetDatabase::SaveTemplate(*tmpl, &error);
}

bool CopyRagdollToTemplates(const std::string& sourcePath, const std::vector<std::string>& targetPaths,
                            RagdollReport& report, AssetError& error) {
    Template* source = AssetDatabase::LoadTemplate(sourcePath, &error);
    if (!source) return false;
    RagdollController* controller = source->Root().GetComponent<RagdollController>();
    if (!controller || controller->rigidbodies.empty()) {
        error = ErrorIn(*source,
                        "a RagdollController with its rigidbodies on the root (run \"ragdoll add\" or "
                        "\"ragdoll properties\" first)");
        return false;
    }
    // The work goes in three passes: load and check every target, copy into all of them, then
    // save. A missing bone in the last target thus stops the command before the first one is
    // changed.
    std::vector<Template*> targets;
    for (const std::string& path : targetPaths) {
        Template* target = AssetDatabase::LoadTemplate(path, &error);
        if (!target) return false;
        for (const Ref<Rigidbody>& body : controller->rigidbodies) {
            // An entry whose body is gone is skipped here as it is in CopyRagdoll, so the check
            // covers the same bodies as the copy.
            if (!body) continue;
            const Transform* bone =
                SceneObjectExtension::FindDeepChild(target->Root().transform(), body->Name());
            if (!bone) {
                error = ErrorIn(*target, "a bone \"" + body->Name() + "\" (the ragdoll of \"" + sourcePath +
                                             "\" has a body there)");
                return false;
            }
            if (bone->gameObject().GetComponent<Rigidbody>()) {
                error = ErrorIn(*target, "a model without a ragdoll; \"" + body->Name() +
                                             "\" already has a Rigidbody (run \"ragdoll clear\" first)");
                return false;
            }
        }
        targets.push_back(target);
    }
    report = {};
    for (Template* target : targets) {
        // The list holds one target at a time, so CopyRagdoll returns the count for that target
        // alone and the report adds them up: 11 bodies copied to two models give 22 bones.
        controller->ragdollControllers = {
            Ref<RagdollController>(&FindOrAdd<RagdollController>(target->Root()))};
        report.bones += controller->CopyRagdoll();
        RagdollReport filled;
        FillProperties(target->Root(), filled);
        report.bodies += filled.bodies;
        report.joints += filled.joints;
        report.bodyParts += filled.bodyParts;
    }
    // The list served only to pass the target to CopyRagdoll. Emptied, it leaves the source's
    // controller with no reference into another template.
    controller->ragdollControllers.clear();
    for (const Template* target : targets)
        if (!AssetDatabase::SaveTemplate(*target, &error)) return false;
    return true;
}

bool SavePoseOfTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error) {
    Template* tmpl = AssetDatabase::LoadTemplate(templatePath, &error);
    if (!tmpl) return false;
    AnimationPoseControl& pose = FindOrAdd<AnimationPoseControl>(tmpl->Root());
    // The bones are listed afresh before the recording, so a second save replaces the old pose and
    // takes in bones added since.
    pose.GetBones();
    pose.GetBonesTransformData();
    report = {};
    report.bones = static_cast<int>(pose.bones.size());
    return AssetDatabase::SaveTemplate(*tmpl, &error);
}

bool RestorePoseOfTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error) {
    Template* tmpl = AssetDatabase::LoadTemplate(templatePath, &error);
    if (!tmpl) return false;
    AnimationPoseControl* pose = tmpl->Root().GetComponent<AnimationPoseControl>();
    // Without records the restore would set nothing, so this is reported as an error instead of
    // saving an unchanged template.
    if (!pose || pose->boneTransforms.empty()) {
        error =
            ErrorIn(*tmpl, "an AnimationPoseControl with a saved pose on the root (run \"pose save\" first)");
        return false;
    }
    report = {};
    // Counts only the bones that still exist, so it can be lower than the number recorded.
    report.bones = pose->SetSavedBoneData();
    return AssetDatabase::SaveTemplate(*tmpl, &error);
}

}  // namespace ks
