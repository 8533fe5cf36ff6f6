// Builds object hierarchies from scene and template files in two passes: objects, components and fields
// first (references recorded), then references resolved against the finished hierarchy.
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/detail/AssetFiles.h"
#include "engine/assets/detail/Hierarchy.h"
#include "engine/assets/detail/ObjectPath.h"
#include "engine/assets/detail/Presence.h"
#include "engine/assets/detail/Values.h"
#include "engine/scene/Layers.h"

namespace ks::detail {
namespace {

using json::Quote;

// "components" and "children" belong to plain objects only. "template" is missing here because
// Object hands a node holding that key to Instance before this list is checked.
constexpr std::string_view kObjectKeys[] = {"name",     "active", "layer",      "tag",     "position",
                                            "rotation", "scale",  "components", "children"};
// An instance takes its components and children from the template, so those two keys are refused
// here, and changes to root components go through "override".
constexpr std::string_view kInstanceKeys[] = {"template", "name",     "active", "layer",   "tag",
                                              "position", "rotation", "scale",  "override"};

// N is deduced from the array, so one function serves both key lists although their lengths are
// independent. The match is exact, case included.
template <size_t N>
bool Allowed(const std::string& key, const std::string_view (&keys)[N]) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

// Joins the list for an error message. The separator is empty while out is empty, so the result
// starts "name, active, layer" with no leading comma.
template <size_t N>
std::string KeyList(const std::string_view (&keys)[N]) {
    std::string out;
    for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// Serves one build: call Object for each root, then Resolve once. When either fails, the
// half-built objects stay in the scene until the caller runs Discard. A null or false result means
// the error has already been written through the context.
class Builder {
public:
    // record: keep the presence of keys (see Presence.h) for what this build makes.
    Builder(Scene& scene, ReadContext& ctx, bool sceneMode, bool record)
        : scene_(scene), ctx_(ctx), sceneMode_(sceneMode), record_(record) {
        // Field reading records references in this builder's list through the context, so the
        // context must not be used for reading once the builder is gone.
        ctx_.refs = &refs_;
    }

    // One object (plain or template instance) at the context's current path.
    GameObject* Object(const Json& node, Transform* parent) {
        if (!node.is_object()) return Failed("expected an object {\"name\": ...}");
        if (node.contains("template")) return Instance(node, parent);
        // Keys are checked before anything is created, so a misspelled key such as "postion" is
        // reported and not silently ignored. The scope puts the bad key itself into the error's
        // path.
        for (const auto& [key, value] : node.items()) {
            if (Allowed(key, kObjectKeys)) continue;
            PathScope scope(ctx_, key);
            return Failed("expected one of the object keys (" + KeyList(kObjectKeys) + ")");
        }
        std::string name = "GameObject";
        if (node.contains("name")) {
            PathScope scope(ctx_, "name");
            if (!node["name"].is_string()) return Failed("expected a string");
            name = node["name"].get<std::string>();
        }
        // The object stays dormant while its fields and references are incomplete. Waking is left
        // to BuildSceneText, after Resolve has succeeded.
        GameObject& object = scene_.CreateDormant(std::move(name), parent);
        // Recorded before the next step that can fail, so Discard also finds a root whose
        // properties, components or children were only partly read. Children are not listed, as
        // they hang below a root.
        if (!parent) roots_.push_back(&object);
        if (!Props(node, object)) return nullptr;
        if (node.contains("components")) {
            PathScope scope(ctx_, "components");
            const Json& list = node["components"];
            if (!list.is_array()) return Failed("expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope item(ctx_, i);
                if (!AddComponent(list[i], object)) return nullptr;
            }
        }
        if (node.contains("children")) {
            PathScope scope(ctx_, "children");
            const Json& list = node["children"];
            if (!list.is_array()) return Failed("expected an array");
            // Each child goes through Object again, so plain objects and template instances can be
            // nested in each other. A failure at depth returns null through all the levels above
            // it, and the remaining siblings are not built.
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope item(ctx_, i);
                if (!Object(list[i], &object.transform())) return nullptr;
            }
        }
        return &object;
    }

    // Resolves every recorded reference against the built hierarchy.
    bool Resolve() {
        // Runs only after all roots are built, so a reference may name an object that comes later
        // in the file. The first reference that cannot be resolved ends the loop, leaving earlier
        // ones set; the callers then discard the whole build.
        for (const PendingRef& ref : refs_) {
            // By now reading has left the place where the reference stood. Restoring its recorded
            // path makes an error point to the reference and not to the end of the file.
            ctx_.jsonPath = ref.jsonPath;
            std::string expected;
            GameObject* target = Find(ref.path, expected);
            if (!target) return ctx_.Fail(std::move(expected));
            // The path names a game object, but the field may want one of its components. findOn
            // picks what the field's type needs, and null means the object exists without it.
            ks::Object* found = ref.type->findOn(*target);
            if (!found)
                return ctx_.Fail("expected " + Quote(ref.path) + " to have a " +
                                 TypeRegistry::Instance().NameOf(*ref.type->targetType) + " component");
            ref.type->setRef(ref.value, found);
        }
        ctx_.jsonPath.clear();
        return true;
    }

    const std::vector<GameObject*>& Roots() const { return roots_; }

    // Removes everything built so far (after an error).
    void Discard() {
        // Only roots made by this builder are destroyed, so objects that were already in the scene
        // stay.
        for (GameObject* root : roots_) scene_.DestroyImmediate(*root);
        roots_.clear();
    }

private:
    GameObject* Failed(std::string expected) {
        ctx_.Fail(std::move(expected));
        return nullptr;
    }

    // Applies the properties shared by plain objects and instances. Keys handled elsewhere, such
    // as "name" or "override", match no branch but are still recorded as present. Absent keys
    // change nothing, so an instance keeps its template's values for them.
    bool Props(const Json& node, GameObject& object) {
        Transform& t = object.transform();
        Presence* presence = record_ ? &RecordPresence(object) : nullptr;
        for (const auto& [key, value] : node.items()) {
            if (presence) presence->keys.insert(key);
            PathScope scope(ctx_, key);
            if (key == "active") {
                if (!value.is_boolean()) return ctx_.Fail("expected true or false");
                object.SetActive(value.get<bool>());
            } else if (key == "layer") {
                // A negative layer is the one sign of failure for both spellings. A number outside
                // the range, such as 40, converts well and is then set back to -1, so it meets the
                // same error as an unknown name. Only a string is quoted in the message.
                int layer = -1;
                if (value.is_string())
                    layer = Layers::NameToLayer(value.get_ref<const std::string&>());
                else if (json::ToInt(value, layer) && (layer < 0 || layer >= Layers::kCount))
                    layer = -1;
                if (layer < 0)
                    return ctx_.Fail(
                        "expected a layer name of the project settings or a layer number 0 to 31" +
                        (value.is_string() ? ", got " + Quote(value.get_ref<const std::string&>())
                                           : std::string()));
                object.SetLayer(layer);
            } else if (key == "tag") {
                if (!value.is_string()) return ctx_.Fail("expected a string");
                const std::string& tag = value.get_ref<const std::string&>();
                // The tag is checked against the settings current at this moment, so the project
                // settings have to be in place before a build that uses tags.
                if (!ProjectSettings::Current().HasTag(tag))
                    return ctx_.Fail("expected a tag of the project settings, got " + Quote(tag));
                object.SetTag(tag);
            } else if (key == "position") {
                Vector3 v;
                if (!ReadValue(TypeOf<Vector3>(), value, &v, ctx_)) return false;
                t.SetLocalPosition(v);
            } else if (key == "rotation") {
                Vector3 euler;
                if (!ReadValue(TypeOf<Vector3>(), value, &euler, ctx_))
                    return ctx_.Fail("expected Euler angles [x, y, z]");
                t.SetLocalRotation(Quaternion::Euler(euler));
                // Different angle triples can give the same rotation, so the quaternion cannot
                // tell which one the file held. The angles are therefore kept as written.
                if (presence) {
                    presence->hasEuler = true;
                    presence->euler = euler;
                }
            } else if (key == "scale") {
                Vector3 v;
                if (!ReadValue(TypeOf<Vector3>(), value, &v, ctx_)) return false;
                t.SetLocalScale(v);
            }
        }
        return true;
    }

    // Used for a component's "type" and for the keys of "override". Registered types that are not
    // components are refused too. Abstract types pass, because an override may name a base type;
    // AddComponent rejects them itself.
    const TypeInfo* ComponentType(const Json& value) {
        if (!value.is_string()) {
            ctx_.Fail("expected a string naming a component type");
            return nullptr;
        }
        const std::string& name = value.get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (!type || !type->IsComponent()) {
            ctx_.Fail("expected a registered component type, got " + Quote(name));
            return nullptr;
        }
        return type;
    }

    bool AddComponent(const Json& node, GameObject& object) {
        if (!node.is_object() || !node.contains("type"))
            return ctx_.Fail("expected a component {\"type\": ...}");
        const TypeInfo* type;
        {
            PathScope scope(ctx_, "type");
            type = ComponentType(node["type"]);
            if (!type) return false;
            if (!type->create)
                return ctx_.Fail("expected a component type that can be added, " + Quote(type->name) +
                                 " is abstract");
        }
        // The component is attached before its fields are read. If reading fails, it stays on the
        // object and goes away with the root in Discard.
        Component& component = object.AddComponent(type->create(), type->callbackFlags);
        return Fields(*type, node, component, true);
    }

    // "enabled" and the registered fields of a component.
    // withType: a component entry, whose "type" key names it (an override has none).
    bool Fields(const TypeInfo& type, const Json& node, Component& component, bool withType) {
        // "enabled" is set through the component and is not one of the type's registered fields,
        // so it is handled here and passed to ReadFields below as a key that is already accounted
        // for.
        if (node.contains("enabled")) {
            PathScope scope(ctx_, "enabled");
            if (!node["enabled"].is_boolean()) return ctx_.Fail("expected true or false");
            component.SetEnabled(node["enabled"].get<bool>());
        }
        Presence* presence = record_ ? &RecordPresence(component) : nullptr;
        if (presence) {
            if (node.contains("enabled")) presence->keys.insert("enabled");
            ctx_.present = presence;
            // Must be taken while the path is still that of the component itself. It is one more
            // than that path's length, so a path of 13 characters gives 14.
            ctx_.presentFrom = ctx_.jsonPath.size() + 1;
        }
        const bool ok =
            withType ? ReadFields(type, node, static_cast<void*>(&component), ctx_, {"type", "enabled"})
                     : ReadFields(type, node, static_cast<void*>(&component), ctx_, {"enabled"});
        // The same context goes on to read other objects and components. Without this reset, their
        // keys could be recorded in this component's presence. No return lies between setting and
        // clearing it, so failure clears it too.
        ctx_.present = nullptr;
        return ok;
    }

    // Copies the template's hierarchy, then applies the name, the properties and the overrides to
    // the copy in that order. The template's own root is left unchanged, so other instances are
    // not affected.
    GameObject* Instance(const Json& node, Transform* parent) {
        for (const auto& [key, value] : node.items()) {
            if (Allowed(key, kInstanceKeys)) continue;
            PathScope scope(ctx_, key);
            return Failed("expected one of the template instance keys (" + KeyList(kInstanceKeys) + ")");
        }
        Template* tmpl = nullptr;
        std::string path;
        {
            PathScope scope(ctx_, "template");
            const Json& value = node["template"];
            if (!value.is_string() || !IsAssetPath(value.get_ref<const std::string&>()))
                return Failed("expected a template path inside the asset folder");
            path = value.get<std::string>();
            TemplateLookup lookup = TemplateLookup::Ok;
            AssetError nested;
            tmpl = TemplateForInstance(path, lookup, nested);
            if (lookup == TemplateLookup::Missing)
                return Failed("expected an existing template, found no file " +
                              AssetDatabase::TemplateFile(path));
            if (lookup == TemplateLookup::Cycle)
                return Failed("expected a template that does not contain itself, " + Quote(path) + " does");
            // The nested template was found but could not be built. Its error is passed on whole,
            // because Fail would report this file and this path instead of the place inside the
            // nested one.
            if (!tmpl) {
                *ctx_.error = nested;
                return nullptr;
            }
        }
        GameObject& object = CopyHierarchy(tmpl->Root(), scene_, parent);
        if (!parent) roots_.push_back(&object);
        MarkInstance(object, path);
        // Without a "name" key the copy keeps the name of the template's root; the default
        // "GameObject" applies to plain objects only.
        if (node.contains("name")) {
            PathScope scope(ctx_, "name");
            if (!node["name"].is_string()) return Failed("expected a string");
            object.SetName(node["name"].get<std::string>());
        }
        if (!Props(node, object)) return nullptr;
        if (node.contains("override")) {
            PathScope scope(ctx_, "override");
            if (!Overrides(node["override"], object)) return nullptr;
        }
        return &object;
    }

    // {"Type": {fields}}: the first root component of that type (exact type first, then a derived one).
    bool Overrides(const Json& overrides, GameObject& object) {
        if (!overrides.is_object()) return ctx_.Fail("expected an object {\"<component type>\": {fields}}");
        std::vector<const Component*> done;
        for (const auto& [key, value] : overrides.items()) {
            PathScope scope(ctx_, key);
            // The key is wrapped as a JSON string so that it passes the same checks, with the same
            // messages, as a component's "type".
            const TypeInfo* type = ComponentType(Json(key));
            if (!type) return false;
            Component* target = nullptr;
            // Both searches begin at index 1, so the component at index 0 cannot be overridden. If
            // a Derived stands before a Base, the key "Base" still picks the Base, because the
            // exact pass finishes first; with no Base present, the second pass takes the Derived.
            // Of two components of one type, only the first can be reached.
            const auto& components = object.Components();
            for (size_t i = 1; i < components.size() && !target; ++i)
                if (TypeRegistry::Instance().FindFor(*components[i]) == type) target = components[i].get();
            for (size_t i = 1; i < components.size() && !target; ++i)
                if (type->isInstance(*components[i])) target = components[i].get();
            if (!target) return ctx_.Fail("expected a " + type->name + " component on the template's root");
            // Distinct keys can lead to the same component: on a root with a single Derived, both
            // "Base" and "Derived" find it. Comparing targets and not keys catches this.
            for (const Component* c : done)
                if (c == target) return ctx_.Fail("expected each component to be overridden once");
            done.push_back(target);
            if (!value.is_object()) return ctx_.Fail("expected an object of fields");
            // Keeps the key as written, which may be the name of a base type and so differ from
            // the component's own type.
            if (record_) RecordPresence(*target).overrideKey = key;
            // The fields are read by the component's actual type, not the one the key names, so an
            // override keyed by a base type can also set fields of the derived type.
            if (!Fields(*TypeRegistry::Instance().FindFor(*target), value, *target, false)) return false;
        }
        return true;
    }

    // The object a reference path names (see ObjectPath.h); null with `expected` when there is none.
    GameObject* Find(const std::string& path, std::string& expected) const {
        std::vector<PathSegment> segments;
        if (!ParsePath(path, segments, expected)) return nullptr;
        // ParsePath has already filled in its own message for a malformed path. From here on, null
        // means not found, so the text is set once for all the returns below; it is unused on
        // success.
        expected = "expected a reference to an existing object, found no " + Quote(path);
        // A template has a single root, and its paths start from that root. Scene paths name a
        // root first: of three segments, the first is looked up among the roots of this build and
        // the other two are followed below it. An empty path therefore names nothing in a scene.
        if (!sceneMode_) return roots_.empty() ? nullptr : FindBelow(*roots_.front(), segments);
        if (segments.empty()) return nullptr;
        std::vector<Transform*> roots;
        for (GameObject* root : roots_) roots.push_back(&root->transform());
        GameObject* top = FindSibling(roots, segments.front());
        if (!top) return nullptr;
        segments.erase(segments.begin());
        return FindBelow(*top, segments);
    }

    Scene& scene_;
    ReadContext& ctx_;
    bool sceneMode_;
    bool record_;
    // Each entry keeps the place of the value to set, so the components holding these fields must
    // not be moved or destroyed before Resolve.
    std::vector<PendingRef> refs_;
    // In file order, which is also the order in which BuildSceneText wakes them.
    std::vector<GameObject*> roots_;
};

// On a syntax error, the position given by the parser takes the place that a JSON path has in
// other errors, since there is no tree yet to point into.
bool ParseFile(std::string_view text, const std::string& file, Json& root, AssetError& error) {
    std::string syntax, where;
    if (json::Parse(text, root, syntax, &where)) return true;
    error = {file, where, syntax};
    return false;
}

struct ParsedScene {
    std::string text;
    Json root;
};

// The tree of a scene text. The last text that parsed is kept with its tree: a game loads the same
// scene file again and again (each level starts from it), and the same text parses to the same tree.
// Kept by content, so an edited file parses again; shared, so a build holds its tree whatever happens.
std::shared_ptr<const ParsedScene> ParseScene(std::string_view text, const std::string& file,
                                              AssetError& error) {
    static std::shared_ptr<const ParsedScene> last;
    // Only the text is compared, so two files with equal content share one tree. A single entry is
    // kept: loading A, B and then A again parses three times.
    if (last && text == last->text) return last;
    auto parsed = std::make_shared<ParsedScene>();
    if (!ParseFile(text, file, parsed->root, error)) return nullptr;
    // The view may not outlive the caller's buffer, so the text is copied for later comparison. A
    // failed parse returns before this point and leaves the previous entry in use.
    parsed->text = text;
    last = std::move(parsed);
    return last;
}

}  // namespace

GameObject* BuildTemplateText(std::string_view text, const std::string& file, AssetError& error) {
    Json root;
    if (!ParseFile(text, file, root, error)) return nullptr;
    ReadContext ctx;
    ctx.file = file;
    ctx.error = &error;
    // Not scene mode, so references start at the single root; presence is recorded. The object
    // returned stays in the prototype scene and is not woken here.
    Builder builder(PrototypeScene(), ctx, false, true);
    GameObject* object = builder.Object(root, nullptr);
    if (!object || !builder.Resolve()) {
        builder.Discard();
        return nullptr;
    }
    return object;
}

bool BuildSceneText(Scene& scene, std::string_view text, const std::string& file, bool wake,
                    AssetError& error) {
    const std::shared_ptr<const ParsedScene> parsed = ParseScene(text, file, error);
    if (!parsed) return false;
    const Json& root = parsed->root;
    ReadContext ctx;
    ctx.file = file;
    ctx.error = &error;
    // An empty list is valid: nothing is built, no references are pending, and the result is true.
    if (!root.is_array()) return ctx.Fail("expected a list of root objects");
    // A live scene keeps no presence: its dump shows values, and play should not pay for authoring data.
    Builder builder(scene, ctx, true, !wake);
    // If the third root fails, the two already finished are removed with it, so a scene file is
    // loaded completely or not at all.
    for (size_t i = 0; i < root.size(); ++i) {
        PathScope item(ctx, i);
        if (!builder.Object(root[i], nullptr)) {
            builder.Discard();
            return false;
        }
    }
    if (!builder.Resolve()) {
        builder.Discard();
        return false;
    }
    // Waking waits until all references of all roots are set, so code that runs on waking the
    // first root can already use a reference to the last one.
    if (wake)
        for (GameObject* object : builder.Roots()) scene.Wake(*object);
    return true;
}

}  // namespace ks::detail
