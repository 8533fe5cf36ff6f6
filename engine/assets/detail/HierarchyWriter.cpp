// Writes hierarchies in the canonical asset form (see AssetWriter.h).
#include <cmath>
#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/detail/Hierarchy.h"
#include "engine/assets/detail/ObjectPath.h"
#include "engine/assets/detail/Presence.h"
#include "engine/assets/detail/Values.h"
#include "engine/scene/Layers.h"

namespace ks {
namespace {

using detail::Json;
using detail::JsonMode;
using detail::RefNamer;
using detail::WriteContext;

// Paths relative to a template's root, or (scene) from a root object's name; see ObjectPath.h.
class FileNamer final : public RefNamer {
public:
    // Exactly one of root_ and scene_ is set, depending on the constructor, and PathOf picks its
    // mode by testing root_.
    explicit FileNamer(const GameObject& root) : root_(&root) {}
    explicit FileNamer(const Scene& scene) : scene_(&scene) {}

    // With a root, PathBelow gives "" for the root itself and nullopt for a target outside it.
    // With a scene, the path starts with the top object's own segment, so two roots named "Crate"
    // lead to "Crate/Lid" and "Crate#1/Lid".
    std::optional<std::string> PathOf(const GameObject& target) const override {
        if (root_) return detail::PathBelow(*root_, target);
        if (&target.scene() != scene_) return std::nullopt;
        const GameObject* top = &target;
        while (const Transform* parent = top->transform().Parent()) top = &parent->gameObject();
        std::string path = detail::SegmentOf(*top);
        // top was reached by climbing from target, so PathBelow meets it again on the same climb
        // and the dereferenced result has a value.
        if (top != &target) path += '/' + *detail::PathBelow(*top, target);
        return path;
    }

private:
    const GameObject* root_ = nullptr;
    const Scene* scene_ = nullptr;
};

// A template prototype's paths seen from where its instance sits in the file being written.
class PrefixNamer final : public RefNamer {
public:
    PrefixNamer(const GameObject& prototype, std::string prefix)
        : inner_(prototype), prefix_(std::move(prefix)) {}
    // With the prefix "Room/Lamp", the prototype's root becomes "Room/Lamp" and its child "Bulb"
    // becomes "Room/Lamp/Bulb". An empty prefix, for an instance that is the root of the file,
    // must not add a leading '/'.
    std::optional<std::string> PathOf(const GameObject& target) const override {
        std::optional<std::string> path = inner_.PathOf(target);
        if (!path) return std::nullopt;
        if (prefix_.empty()) return path;
        return path->empty() ? prefix_ : prefix_ + "/" + *path;
    }

private:
    FileNamer inner_;
    std::string prefix_;
};

// A layer without a name falls back to its number, so the value still reaches the file.
Json LayerValue(int layer) {
    const std::string& name = Layers::LayerToName(layer);
    if (!name.empty()) return name;
    return layer;
}

// Keeps component order, which InstanceForm relies on when it pairs two lists by index. Types
// without a create function are left out, since Default needs one to build the base for
// comparison.
std::vector<std::pair<const TypeInfo*, const Component*>> RegisteredComponents(const GameObject& object) {
    std::vector<std::pair<const TypeInfo*, const Component*>> out;
    const auto& components = object.Components();
    for (size_t i = 1; i < components.size(); ++i)
        if (const TypeInfo* type = TypeRegistry::Instance().FindFor(*components[i]); type && type->create)
            out.emplace_back(type, components[i].get());
    return out;
}

// Turns an object tree into JSON by recursion: Object picks the template or the plain form, both
// handle descendants through Children, and Children calls Object again. The default components and
// the spelling switch are shared by the whole recursion.
class Writer {
public:
    // InstanceForm may fail after filling part of its output, so it gets its own Json, which is
    // dropped before Plain writes the object in full.
    Json Object(const GameObject& object, const RefNamer& namer) {
        if (const std::string* mark = detail::InstanceMark(object)) {
            Json instance;
            if (InstanceForm(object, *mark, namer, instance)) return instance;
        }
        return Plain(object, namer);
    }

private:
    // A key is written when its value differs from the engine default or when the source file
    // spelled it out. The name has no default and is written unconditionally.
    Json Plain(const GameObject& object, const RefNamer& namer) {
        const detail::Presence* spelled = Spelled(object);
        auto has = [&](const char* key) { return spelled && spelled->keys.count(key); };
        Json out = Json::object();
        out["name"] = object.Name();
        if (!object.ActiveSelf() || has("active")) out["active"] = object.ActiveSelf();
        if (object.Layer() != 0 || has("layer")) out["layer"] = LayerValue(object.Layer());
        if (object.Tag() != "Untagged" || has("tag")) out["tag"] = object.Tag();
        const Transform& t = object.transform();
        const Vector3 position = t.LocalPosition(), scale = t.LocalScale();
        if (position != Vector3::Zero() || has("position")) out["position"] = Full(position);
        Json rotation = Rotation(t.LocalRotation(), spelled);
        // The test is on rounded angles, not on the quaternion: an angle of 0.00003 degrees rounds
        // to 0 and so does not bring in a rotation key.
        if (rotation != Euler(Quaternion::Identity()) || has("rotation"))
            out["rotation"] = std::move(rotation);
        if (scale != Vector3::One() || has("scale")) out["scale"] = Full(scale);
        Json components = Json::array();
        const WriteContext ctx{JsonMode::Asset, &namer};
        for (const auto& [type, component] : RegisteredComponents(object)) {
            const detail::Presence* fieldsSpelled = Spelled(*component);
            Json c = Json::object();
            c["type"] = type->name;
            if (!component->Enabled() || (fieldsSpelled && fieldsSpelled->keys.count("enabled")))
                c["enabled"] = component->Enabled();
            detail::WritePresence presence{fieldsSpelled, ""};
            // The base is a newly created component of the same type, so fields still at their
            // initial value drop out unless the presence record lists them.
            detail::WriteFields(*type, component, &Default(*type), c, ctx, ctx, &presence);
            components.push_back(std::move(c));
        }
        if (!components.empty() || has("components")) out["components"] = std::move(components);
        Json children = Children(object, namer);
        if (!children.empty() || has("children")) out["children"] = std::move(children);
        return out;
    }

    // The namer is passed down unchanged, so references at any depth stay relative to the file and
    // not to the object being written.
    Json Children(const GameObject& object, const RefNamer& namer) {
        Json out = Json::array();
        for (const Transform* child : object.transform().Children())
            out.push_back(Object(child->gameObject(), namer));
        return out;
    }

    // The {"template": ...} form, when the instance still matches its template below its root.
    bool InstanceForm(const GameObject& object, const std::string& path, const RefNamer& namer, Json& out) {
        AssetError error;
        const Template* tmpl = AssetDatabase::LoadTemplate(path, &error);
        // A template's own root must not be written as an instance of that template, or the file
        // would refer to itself instead of holding the content.
        if (!tmpl || &tmpl->Root() == &object) return false;
        const GameObject& prototype = tmpl->Root();
        const auto mine = RegisteredComponents(object);
        const auto theirs = RegisteredComponents(prototype);
        // Components are compared pairwise by index below, and the template form has no way to
        // add, remove or reorder them, so a different list of types means the plain form.
        if (mine.size() != theirs.size()) return false;
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i].first != theirs[i].first) return false;
        const std::optional<std::string> where = namer.PathOf(object);
        if (!where) return false;
        // Gives both sides the same paths: a reference to the instance's child "Bulb" and the
        // prototype's reference to its own "Bulb" both read "Room/Lamp/Bulb", and so compare
        // equal.
        const PrefixNamer prototypeNamer(prototype, *where);
        {
            // Compared by content alone: copies carry no spelling of their own.
            const bool was = ignoreSpelling_;
            // Children can reach InstanceForm again for nested instances, so the earlier value is
            // put back afterwards; a plain reset to false would turn spelling on in the middle of
            // an outer comparison.
            ignoreSpelling_ = true;
            const bool same = Children(object, namer) == Children(prototype, prototypeNamer);
            ignoreSpelling_ = was;
            if (!same) return false;
        }

        const detail::Presence* spelled = Spelled(object);
        auto has = [&](const char* key) { return spelled && spelled->keys.count(key); };
        out = Json::object();
        out["template"] = path;
        // From here the base is the prototype, not the engine default: an active instance of an
        // inactive prototype gets "active": true, which Plain would leave out.
        if (object.Name() != prototype.Name() || has("name")) out["name"] = object.Name();
        if (object.ActiveSelf() != prototype.ActiveSelf() || has("active"))
            out["active"] = object.ActiveSelf();
        if (object.Layer() != prototype.Layer() || has("layer")) out["layer"] = LayerValue(object.Layer());
        if (object.Tag() != prototype.Tag() || has("tag")) out["tag"] = object.Tag();
        const Transform& t = object.transform();
        const Transform& p = prototype.transform();
        if (Full(t.LocalPosition()) != Full(p.LocalPosition()) || has("position"))
            out["position"] = Full(t.LocalPosition());
        // Compares canonical angles, so float noise or another spelling of the same angles does
        // not count as a change, while the value written may still use the file's own spelling.
        if (Euler(t.LocalRotation()) != Euler(p.LocalRotation()) || has("rotation"))
            out["rotation"] = Rotation(t.LocalRotation(), spelled);
        if (Full(t.LocalScale()) != Full(p.LocalScale()) || has("scale")) out["scale"] = Full(t.LocalScale());

        const WriteContext ctx{JsonMode::Asset, &namer};
        // The prototype's fields need their own namer; with the instance's, references inside the
        // prototype would not resolve to matching paths and would look like overrides.
        const WriteContext baseCtx{JsonMode::Asset, &prototypeNamer};
        Json overrides = Json::object();
        for (size_t i = 0; i < mine.size(); ++i) {
            const auto& [type, component] = mine[i];
            const detail::Presence* fieldsSpelled = Spelled(*component);
            Json fields = Json::object();
            if (component->Enabled() != theirs[i].second->Enabled() ||
                (fieldsSpelled && fieldsSpelled->keys.count("enabled")))
                fields["enabled"] = component->Enabled();
            detail::WritePresence presence{fieldsSpelled, ""};
            detail::WriteFields(*type, component, theirs[i].second, fields, ctx, baseCtx, &presence);
            const bool named = fieldsSpelled && !fieldsSpelled->overrideKey.empty();
            // An override the file named is kept even with no fields left, as an empty object
            // under its key. This skip also comes before the duplicate type check, so a second
            // component of one type blocks the template form only when it has something to write.
            if (fields.empty() && !named) continue;
            // An override names the first root component of its type: a later one cannot be written so.
            for (size_t j = 0; j < i; ++j)
                if (mine[j].first == type) return false;
            const std::string key = named ? fieldsSpelled->overrideKey : type->name;
            // A recorded key can coincide with one already used; falling back to the plain form
            // keeps the earlier entry from being overwritten.
            if (overrides.contains(key)) return false;
            overrides[key] = std::move(fields);
        }
        if (!overrides.empty() || has("override")) out["override"] = std::move(overrides);
        return true;
    }

    // The rotation as the file spelled it when it is still that rotation, else canonical angles.
    static Json Rotation(const Quaternion& q, const detail::Presence* spelled) {
        // The authored angles are used only if they rebuild exactly the same quaternion, with no
        // tolerance. An untouched [0, -90, 0] stays as typed, where the canonical form would fold
        // -90 into 270.
        if (spelled && spelled->hasEuler) {
            const Quaternion authored = Quaternion::Euler(spelled->euler);
            if (authored.x == q.x && authored.y == q.y && authored.z == q.z && authored.w == q.w)
                return Full(spelled->euler);
        }
        return Euler(q);
    }

    // An object's rotation is local Euler degrees, rounded to 1e-4 and folded into [0, 360), so a
    // rotation read from canonical angles writes the same angles back despite float noise.
    static Json Euler(const Quaternion& q) {
        const Vector3 e = q.EulerAngles();
        Json out = Json::array();
        for (int i = 0; i < 3; ++i) {
            // Rounding has to come before folding: 359.99997 rounds to 360 and then folds to 0,
            // whereas folding first would let 360 through. One step each way is enough for angles
            // within a turn of the range.
            double a = std::round(static_cast<double>(e[i]) * 1e4) / 1e4;
            if (a >= 360.0) a -= 360.0;
            if (a < 0.0) a += 360.0;
            out.push_back(json::FloatValue(static_cast<float>(a)));
        }
        return out;
    }

    // Returning null while ignoreSpelling_ is set makes every has() test false and sends Rotation
    // to canonical angles, so compared trees depend on values alone.
    template <class T>
    const detail::Presence* Spelled(const T& object) const {
        return ignoreSpelling_ ? nullptr : detail::PresenceOf(object);
    }

    template <class V>
    static Json Full(const V& value) {
        return detail::FullValue(TypeOf<V>(), &value, WriteContext{});
    }

    // Built once per type and owned by the writer, so the returned reference stays valid for the
    // writer's lifetime. Treat it as read-only, because later components of the type are compared
    // with it.
    const Component& Default(const TypeInfo& type) {
        auto& slot = defaults_[&type];
        if (!slot) slot = type.create();
        return *slot;
    }

    std::map<const TypeInfo*, std::unique_ptr<Component>> defaults_;
    bool ignoreSpelling_ = false;
};

}  // namespace

namespace AssetWriter {

// One writer serves all roots, so default components are built once for the scene. The output is
// an array in the order of Roots().
std::string WriteScene(const Scene& scene) {
    Writer writer;
    const FileNamer namer(scene);
    Json out = Json::array();
    for (const Transform* root : scene.Roots()) out.push_back(writer.Object(root->gameObject(), namer));
    return json::Print(out);
}

// Paths are relative to root, so a root that is itself an instance gets the prefix "".
std::string WriteHierarchy(const GameObject& root) {
    Writer writer;
    const FileNamer namer(root);
    return json::Print(writer.Object(root, namer));
}

std::string WriteData(const void* data, const TypeInfo& type) {
    return detail::WriteDataAssetText(data, type);
}

}  // namespace AssetWriter
}  // namespace ks
