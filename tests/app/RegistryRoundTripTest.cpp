// Every registered type of the engine and the game, walked generically: each field is set to a value of
// its own (by value kind), written, read back and compared field by field. This catches a registration
// that names a field twice, points two fields at one member, forgets a base's fields, or cannot read
// back what it writes, in any component added later, without a list of types to keep up to date.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameRegistration.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/RecordJson.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ks {
namespace {

// Without a precision, std::to_chars writes the shortest text that reads back to the same float,
// so 0.1f gives 0.1 and two different finite floats give different texts. The longest such text
// fits easily in 32 characters, so the error code is not looked at.
std::string FloatText(float f) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
    return std::string(buffer, end);
}

// Names of an object below root, with the sibling number of same-named siblings ("" for root itself).
std::string PathBelow(const GameObject& root, const GameObject& object) {
    std::string path;
    // The walk goes from the object up to root and puts each name in front of the path so far. For
    // the second child named Other and its child A the result is Other#1/A#0.
    for (const GameObject* at = &object; at != &root;) {
        const Transform* parent = at->transform().Parent();
        // The top of a hierarchy was reached without meeting root, so the reference points into
        // another tree.
        if (!parent) return "outside:" + object.Name();
        int index = 0;
        for (const Transform* sibling : parent->Children()) {
            // Stopping at the object itself means that only earlier siblings of the same name are
            // counted, so the first gets #0 and the next #1.
            if (&sibling->gameObject() == at) break;
            index += sibling->gameObject().Name() == at->Name();
        }
        path = at->Name() + "#" + std::to_string(index) + (path.empty() ? "" : "/" + path);
        at = &parent->gameObject();
    }
    return path;
}

// A value as text: equal texts mean equal values (floats to the bit, references by place and kind).
std::string Describe(const ValueType& type, const void* value, const GameObject* root) {
    // Records and lists recurse with the same root. The original and the loaded copy are each
    // described against their own root, because their pointers differ even when the references
    // agree.
    switch (type.kind) {
        case ValueKind::Bool:
            return *static_cast<const bool*>(value) ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(*static_cast<const int*>(value));
        case ValueKind::Float:
            return FloatText(*static_cast<const float*>(value));
        case ValueKind::String:
            return "\"" + *static_cast<const std::string*>(value) + "\"";
        case ValueKind::Enum:
            return "enum " + std::to_string(type.getEnum(value));
        case ValueKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(value);
            return FloatText(v.x) + "," + FloatText(v.y);
        }
        case ValueKind::Vector2Int: {
            const auto& v = *static_cast<const Vector2Int*>(value);
            return std::to_string(v.x) + "," + std::to_string(v.y);
        }
        case ValueKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(value);
            return FloatText(v.x) + "," + FloatText(v.y) + "," + FloatText(v.z);
        }
        case ValueKind::Color: {
            const auto& c = *static_cast<const Color*>(value);
            return FloatText(c.r) + "," + FloatText(c.g) + "," + FloatText(c.b) + "," + FloatText(c.a);
        }
        case ValueKind::Rotation: {
            const auto& q = *static_cast<const Quaternion*>(value);
            return FloatText(q.x) + "," + FloatText(q.y) + "," + FloatText(q.z) + "," + FloatText(q.w);
        }
        case ValueKind::LayerMask:
            return "mask " + std::to_string(static_cast<const LayerMask*>(value)->value);
        case ValueKind::ObjectRef:
        case ValueKind::TransformRef:
        case ValueKind::ComponentRef: {
            Object* target = type.getRef(value);
            if (!target) return "none";
            // Without a root there is no path to give, so the plain name stands in and same-named
            // objects are not told apart.
            if (auto* object = dynamic_cast<GameObject*>(target))
                return "object " + (root ? PathBelow(*root, *object) : object->Name());
            auto* component = dynamic_cast<Component*>(target);
            if (!component) return "not a component";
            int index = 0;
            // Counts the earlier components of the same dynamic type on the object, so that
            // references to the first and the second of two equal components read differently (#0
            // and #1).
            for (const auto& c : component->gameObject().Components()) {
                if (c.get() == component) break;
                index += typeid(*c) == typeid(*component);
            }
            const GameObject& owner = component->gameObject();
            return TypeRegistry::Instance().NameOf(typeid(*component)) + "#" + std::to_string(index) +
                   " on " + (root ? PathBelow(*root, owner) : owner.Name());
        }
        case ValueKind::AssetRef:
            return "asset " + type.getPath(value);
        case ValueKind::Record: {
            const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType);
            if (!info) return "unregistered record";
            std::string out = "{";
            // The field names are part of the text, and each value is read through the same
            // FieldInfo::Get that the tests use to set it.
            for (const FieldInfo& f : info->fields)
                out += f.name + "=" + Describe(*f.type, f.Get(value), root) + ";";
            return out + "}";
        }
        case ValueKind::List: {
            std::string out = "[";
            const size_t n = type.size(value);
            for (size_t i = 0; i < n; ++i) {
                // A list that packs its elements as bits, as std::vector<bool> does, has no
                // element address to pass on, so such elements are read one bit at a time.
                if (type.getBit)
                    out += type.getBit(value, i) ? "1" : "0";
                else
                    out += Describe(*type.element, type.At(value, i), root);
                out += ";";
            }
            return out + "]";
        }
    }
    return "?";
}

// Fixture with a temporary assets folder, the caches for building reference targets, and the steps
// of a round trip: SetEveryField fills an object by way of Set, the test writes and reads it, and
// Compare checks the copy. The types come from the global TypeRegistry, so a new component joins
// by being registered.
class RegistryRoundTripTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes(TypeRegistry::Instance());
        RegisterGameTypes(TypeRegistry::Instance());
        // mkdtemp replaces the six X characters inside this string, so the pattern holds the real
        // folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "ks-registry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Write("templates/Fixture.template.json", R"({"name": "Fixture"})");
        AssetError error;
        ASSERT_TRUE(AssetDatabase::SetRoot(folder, &error)) << error.Message();
    }
    void TearDown() override {
        // The cache belongs to AssetDatabase and not to the fixture, so it would outlive this test
        // and its folder.
        AssetDatabase::ClearCache();
        std::error_code ec;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of TearDown.
        std::filesystem::remove_all(folder, ec);
    }

    void Write(const std::string& rel, const std::string& text) const {
        const std::filesystem::path file = std::filesystem::path(folder) / rel;
        // An ofstream does not create missing folders, so they are made first. The stream below is
        // a temporary, which closes the file before the method returns.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // An asset of this type to refer to: the fixture template, or an empty data asset of the type.
    std::string AssetFor(const std::type_info& target, const std::string& where) {
        if (target == typeid(Template)) return "templates/Fixture";
        const TypeInfo* info = TypeRegistry::Instance().Find(target);
        // Only a registered data asset type can be written as a file by name. The failure is
        // recorded without stopping, so the remaining fields are still checked.
        if (!info || info->kind != TypeKind::DataAsset) {
            ADD_FAILURE() << where << ": an asset reference to an unregistered data type "
                          << TypeRegistry::Instance().NameOf(target);
            return "";
        }
        const std::string path = "fixtures/" + info->name;
        // The insert succeeds only for a path not seen before, so each data type gets one file per
        // test and later references share it.
        if (written.insert(path).second)
            Write(path + ".asset.json", R"({"type": ")" + info->name + R"(", "fields": {}})");
        return path;
    }

    // A concrete registered component type that answers a reference to `target` (a component type or an
    // interface), or null.
    const TypeInfo* ComponentFor(const std::type_info& target, const ValueType& type) {
        // The key is the address of the type_info. A stored null is an answer too: the search was
        // done and nothing matched.
        if (auto it = answering.find(&target); it != answering.end()) return it->second;
        const TypeInfo* found = nullptr;
        for (const TypeInfo* info : TypeRegistry::Instance().Types()) {
            // A type without create cannot be instantiated, so it cannot serve as a target even if
            // it is registered.
            if (info->kind != TypeKind::Component || !info->create) continue;
            // Each candidate is put alone on a dormant object and the reference's own lookup is
            // run on it, so interfaces are answered in the same way as component classes. The
            // first match in registry order wins.
            GameObject& probe = scratch.CreateDormant("Probe");
            probe.AddComponent(info->create(), info->callbackFlags);
            // Only the yes or no is kept, because the found pointer dies with the probe on the
            // next line.
            const bool answers = type.findOn(probe) != nullptr;
            scratch.DestroyImmediate(probe);
            if (answers) {
                found = info;
                break;
            }
        }
        answering[&target] = found;
        return found;
    }

    // Sets value to something other than its default and particular to salt; false when nothing can be
    // set (a reference with no objects to point at, an enumeration of one value). root: the hierarchy
    // that references may point into (null: none, as in data assets and plain records).
    bool Set(const ValueType& type, void* value, int salt, GameObject* root, int depth,
             const std::string& where) {
        // The salt goes into most values, so two fields of one type with equal defaults still end
        // up different and a mix-up between them shows in the comparison. A bool can only flip,
        // and a layer mask has two choices.
        switch (type.kind) {
            case ValueKind::Bool:
                *static_cast<bool*>(value) = !*static_cast<bool*>(value);
                return true;
            case ValueKind::Int: {
                int& i = *static_cast<int*>(value);
                // Large values move down instead of up so that the sum cannot overflow: with salt
                // 1, 0 becomes 1001 and INT_MAX becomes INT_MAX - 1001.
                i = i > INT_MAX / 2 ? i - 1000 - salt : i + 1000 + salt;
                return true;
            }
            case ValueKind::Float: {
                float& f = *static_cast<float*>(value);
                // A small step can be lost to rounding in a large float (near 1e8 neighbours are 8
                // apart), and infinity does not move at all. Such values are replaced: with salt
                // 1, 0 becomes 2.25 but FLT_MAX becomes 3.5.
                f = std::isfinite(f) && std::fabs(f) < 1e6f ? f + 1.25f + static_cast<float>(salt)
                                                            : 2.5f + salt;
                return true;
            }
            case ValueKind::String:
                *static_cast<std::string*>(value) += "set" + std::to_string(salt);
                return true;
            case ValueKind::Enum: {
                const EnumInfo* info = TypeRegistry::Instance().FindEnum(*type.cppType);
                if (!info) {
                    ADD_FAILURE() << where << ": the enumeration "
                                  << TypeRegistry::Instance().NameOf(*type.cppType) << " is not registered";
                    return false;
                }
                const int current = type.getEnum(value);
                // The first pass takes a value that is neither the current one nor 0; only the
                // second accepts 0. With the values 0 and 1 and a current value of 1, the first
                // pass finds nothing and the second sets 0.
                for (int pass = 0; pass < 2; ++pass)
                    for (const auto& [name, v] : info->values)
                        if (v != current && (pass == 1 || v != 0)) {
                            type.setEnum(value, v);
                            return true;
                        }
                return false;  // one value only: nothing else to set
            }
            case ValueKind::Vector2: {
                auto& v = *static_cast<Vector2*>(value);
                // Each axis moves by a different amount, so swapped axes are noticed: (0, 0) with
                // salt 1 becomes (2.5, -2.25).
                v = {v.x + 1.5f + salt, v.y - 2.25f};
                return true;
            }
            case ValueKind::Vector2Int: {
                auto& v = *static_cast<Vector2Int*>(value);
                v = {v.x + 3 + salt, v.y - 4};
                return true;
            }
            case ValueKind::Vector3: {
                auto& v = *static_cast<Vector3*>(value);
                v = {v.x + 1.5f + salt, v.y - 2.25f, v.z + 0.125f};
                return true;
            }
            case ValueKind::Color: {
                auto& c = *static_cast<Color*>(value);
                // The factors keep channels that start within 0 to 1 inside that range. White with
                // salt 1 becomes (0.625, 0.25, 0.75, 0.5625), four different numbers, so exchanged
                // channels show.
                c = {c.r * 0.5f + 0.125f, c.g * 0.25f, c.b * 0.5f + 0.25f, c.a * 0.5f + 0.0625f * (salt % 4)};
                return true;
            }
            case ValueKind::Rotation:
                *static_cast<Quaternion*>(value) = Quaternion::Euler(10.f + salt, 20.f, 30.f);
                return true;
            case ValueKind::LayerMask: {
                auto& mask = *static_cast<LayerMask*>(value);
                // There are two candidate masks, and the second is used when the field already
                // holds the first, so the value changes whatever it was.
                mask = mask.value == (1 | 1 << Layers::kUI) ? 1 << 4 : 1 | 1 << Layers::kUI;
                return true;
            }
            case ValueKind::ObjectRef:
            case ValueKind::TransformRef:
            case ValueKind::ComponentRef: {
                if (!root) return false;  // no objects to refer to
                Object* target = nullptr;
                if (type.kind == ValueKind::ComponentRef) {
                    const TypeInfo* answer = ComponentFor(*type.targetType, type);
                    if (!answer) {
                        ADD_FAILURE() << where << ": no registered component answers a reference to "
                                      << TypeRegistry::Instance().NameOf(*type.targetType);
                        return false;
                    }
                    // The target is a new child of root, so it belongs to the hierarchy that is
                    // written and PathBelow can name it. Each reference gets its own child, and
                    // the sibling number tells same-named ones apart.
                    GameObject& holder =
                        root->scene().CreateDormant("With " + answer->name, &root->transform());
                    holder.AddComponent(answer->create(), answer->callbackFlags);
                    target = type.findOn(holder);
                } else {
                    GameObject& other = root->scene().CreateDormant("Other", &root->transform());
                    target = type.findOn(other);
                }
                type.setRef(value, target);
                return target != nullptr;
            }
            case ValueKind::AssetRef:
                type.setPath(value, AssetFor(*type.targetType, where));
                return !type.getPath(value).empty();
            case ValueKind::Record: {
                const TypeInfo* info = TypeRegistry::Instance().Find(*type.cppType);
                if (!info) {
                    ADD_FAILURE() << where << ": the record "
                                  << TypeRegistry::Instance().NameOf(*type.cppType) << " is not registered";
                    return false;
                }
                // A record can contain itself through a list, and the depth limit ends that
                // recursion. Levels 0 to 4 are filled; anything deeper keeps its default and
                // counts as not set.
                if (depth > 4) return false;
                bool any = false;
                // The |= operator does not short-circuit, so every field is set even after the
                // first success. The salts are spread by 7: a record with salt 2 gives its fields
                // 14, 15, 16, and one with salt 3 starts at 21.
                for (size_t i = 0; i < info->fields.size(); ++i)
                    any |=
                        Set(*info->fields[i].type, info->fields[i].Get(value), salt * 7 + static_cast<int>(i),
                            root, depth + 1, where + "." + info->fields[i].name);
                return any;
            }
            case ValueKind::List: {
                if (depth > 4) return false;
                // Two elements with neighbouring salts are enough to show a lost, repeated or
                // reordered element.
                type.resize(value, 2);
                for (size_t i = 0; i < 2; ++i) {
                    if (type.getBit)
                        type.setBit(value, i, true);
                    else
                        Set(*type.element, type.at(value, i), salt + static_cast<int>(i), root, depth + 1,
                            where + "[" + std::to_string(i) + "]");
                }
                return true;
            }
        }
        return false;
    }

    // A ranged field gets a value inside its range (a third of the way plus a little per salt), so that it
    // loads; the loader refuses the rest.
    static void FitRange(const FieldInfo& field, void* value, int salt) {
        // For a range of 0 to 10 and salt 1 this is 3.1, cut to 3 for an int. The share of the
        // range is 0.3 plus 0.01 per salt, so it stays inside only for salts up to 70. A range
        // belongs on Int or Float fields, as the else branch writes a float.
        const double at = field.range->min + (field.range->max - field.range->min) * (0.3 + 0.01 * salt);
        if (field.type->kind == ValueKind::Int)
            *static_cast<int*>(value) = static_cast<int>(at);
        else
            *static_cast<float*>(value) = static_cast<float>(at);
    }

    // Sets every field of owner in turn; each must change, and only itself.
    void SetEveryField(const TypeInfo& type, void* owner, GameObject* root) {
        // Takes a text snapshot of all fields. Comparing the snapshots from before and after one
        // change shows which fields moved, without knowing their types.
        const auto describeAll = [&] {
            std::vector<std::string> out;
            for (const FieldInfo& f : type.fields) out.push_back(Describe(*f.type, f.Get(owner), root));
            return out;
        };
        for (size_t k = 0; k < type.fields.size(); ++k) {
            const FieldInfo& field = type.fields[k];
            const std::vector<std::string> before = describeAll();
            // Salts start at 1, so the first field also gets a step of its own.
            const bool set = Set(*field.type, field.Get(owner), static_cast<int>(k) + 1, root, 0,
                                 type.name + "." + field.name);
            // This has to follow Set, whose value (1001 for an int that was 0) may lie outside the
            // range the loader accepts.
            if (set && field.range) FitRange(field, field.Get(owner), static_cast<int>(k) + 1);
            const std::vector<std::string> after = describeAll();
            if (set && after[k] == before[k])
                ADD_FAILURE() << type.name << "." << field.name << ": setting it left it at " << before[k];
            // Two registrations of one member read the same memory, so setting one changes the
            // text of the other. The round trip alone would miss this, because both would read
            // back equal.
            for (size_t j = 0; j < type.fields.size(); ++j)
                if (j != k && after[j] != before[j])
                    ADD_FAILURE() << type.name << ": setting \"" << field.name << "\" changed \""
                                  << type.fields[j].name << "\" (two names for one member?)";
        }
    }

    // Field names: unique, camelCase, and not the keys the asset format keeps for itself.
    static void CheckNames(const TypeInfo& type) {
        std::set<std::string> seen;
        for (const FieldInfo& f : type.fields) {
            EXPECT_TRUE(seen.insert(f.name).second)
                << type.name << ": the field \"" << f.name << "\" is registered twice";
            // The name must start with a small letter and go on with letters and digits only:
            // maxCount2 passes, while Speed and my_speed fail.
            const bool camel =
                !f.name.empty() && f.name[0] >= 'a' && f.name[0] <= 'z' &&
                f.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
                    std::string::npos;
            EXPECT_TRUE(camel) << type.name << ": the field \"" << f.name << "\" is not a camelCase name";
            // These two names are refused for components only; records and data assets may use
            // them.
            if (type.IsComponent()) {
                EXPECT_TRUE(f.name != "type" && f.name != "enabled")
                    << type.name << ": \"" << f.name << "\" is reserved";
            }
        }
    }

    // Each side is described with its own root, so a reference counts as equal when it leads to
    // the same place in both hierarchies.
    static void Compare(const TypeInfo& type, const void* original, const GameObject* originalRoot,
                        const void* loaded, const GameObject* loadedRoot) {
        for (const FieldInfo& f : type.fields)
            EXPECT_EQ(Describe(*f.type, f.Get(loaded), loadedRoot),
                      Describe(*f.type, f.Get(original), originalRoot))
                << type.name << "." << f.name;
    }

    std::string folder;
    // Paths of the data assets already written to the folder, without the file extension.
    std::set<std::string> written;
    // Results of ComponentFor by requested type, with null for a type that no component answers.
    std::map<const std::type_info*, const TypeInfo*> answering;
    // Holds probes and short-lived objects apart from the scene under test, so they cannot end up
    // in the hierarchy that is written.
    Scene scratch{"Scratch"};
};

// Components go through a template, data assets through the data loader and plain records through
// RecordJson, but all are filled by SetEveryField and checked by Compare. Types of other kinds,
// and components that cannot be created, only have their names checked.
TEST_F(RegistryRoundTripTest, EveryFieldOfEveryRegisteredTypeReadsBackAsWritten) {
    int components = 0, data = 0, records = 0;
    for (const TypeInfo* type : TypeRegistry::Instance().Types()) {
        // Adds the type's name to failures raised inside the helpers, which do not all print it.
        SCOPED_TRACE(type->name);
        CheckNames(*type);
        if (type->kind == TypeKind::Component && type->create) {
            ++components;
            Scene scene("Round trip");
            GameObject& root = scene.CreateDormant("Root");
            Component& component = root.AddComponent(type->create(), type->callbackFlags);
            // Field access starts from an untyped address, which must be that of the Component
            // base both here and in Compare; a pointer to another base of the same object may hold
            // a different address.
            SetEveryField(*type, static_cast<void*>(&component), &root);
            const std::string text = AssetWriter::WriteHierarchy(root);
            AssetError error;
            const Template* loaded =
                AssetDatabase::LoadTemplateFromText(text, "roundtrip/" + type->name, &error);
            // A failed ASSERT leaves the whole test, so later types are not visited. The EXPECT
            // checks in the helpers let the loop go on.
            ASSERT_NE(loaded, nullptr) << type->name << " does not read back: " << error.Message() << "\n"
                                       << text;
            const Component* back = nullptr;
            // The loaded root may carry other components too, so the copy is picked by its exact
            // dynamic type.
            for (const auto& c : loaded->Root().Components())
                if (typeid(*c) == typeid(component)) back = c.get();
            ASSERT_NE(back, nullptr) << type->name;
            Compare(*type, &component, &root, back, &loaded->Root());
        } else if (type->kind == TypeKind::DataAsset) {
            ++data;
            std::shared_ptr<void> value = type->make();
            // With no root, fields that refer to objects or components stay as they are; asset
            // references are still set.
            SetEveryField(*type, value.get(), nullptr);
            const std::string text = AssetWriter::WriteData(value.get(), *type);
            AssetError error;
            void* back = AssetDatabase::LoadDataFromText(text, "roundtrip/" + type->name, type, &error);
            ASSERT_NE(back, nullptr) << type->name << " does not read back: " << error.Message() << "\n"
                                     << text;
            Compare(*type, value.get(), nullptr, back, nullptr);
        } else if (type->kind == TypeKind::Record) {
            // Plain records, as the game's data file holds them (asset mode is covered by their users).
            ++records;
            std::shared_ptr<void> value = type->make();
            SetEveryField(*type, value.get(), nullptr);
            const std::string text = RecordJson::WriteErased(*type, value.get());
            // The target is a fresh instance with default values, so a field that the reader skips
            // keeps its default and differs from the changed original.
            std::shared_ptr<void> back = type->make();
            std::string error;
            ASSERT_TRUE(RecordJson::ReadErased(*type, text, back.get(), &error))
                << type->name << ": " << error << "\n"
                << text;
            Compare(*type, value.get(), nullptr, back.get(), nullptr);
        }
    }
    // With an empty registry the loop would pass without checking anything; these lower bounds
    // make that a failure.
    EXPECT_GT(components, 10);
    EXPECT_GT(data, 2);
    EXPECT_GT(records, 2);
}

// Looks up field names only; whether the values survive is the matter of the round trip above.
TEST_F(RegistryRoundTripTest, DerivedComponentsCarryTheFieldsOfTheirRegisteredBases) {
    const std::vector<const TypeInfo*> types = TypeRegistry::Instance().Types();
    for (const TypeInfo* type : types) {
        if (type->kind != TypeKind::Component || !type->create) continue;
        GameObject& holder = scratch.CreateDormant("Holder");
        // The base test below works on a live object, so one of each type that can be created is
        // made. The bases themselves may be abstract, as they are only asked whether this object
        // is an instance of them.
        const Component& made = holder.AddComponent(type->create(), type->callbackFlags);
        for (const TypeInfo* base : types) {
            if (base == type || !base->IsComponent() || !base->isInstance || !base->isInstance(made))
                continue;
            for (const FieldInfo& f : base->fields)
                EXPECT_NE(type->FindField(f.name), nullptr)
                    << type->name << " derives from " << base->name << " but has no field \"" << f.name
                    << "\" (is .Base<" << base->name << ">() missing?)";
        }
        // The scratch scene outlives the loop, so each holder is removed before the next type is
        // made; the reference to its component is not valid after this.
        scratch.DestroyImmediate(holder);
    }
}

}  // namespace
}  // namespace ks
