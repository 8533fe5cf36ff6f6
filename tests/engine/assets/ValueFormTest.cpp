// The written forms of values with more than one spelling: quaternion fields exact to the bit (Euler
// angles still read, and kept while unchanged), floats in their shortest exact form, and layer masks by
// layer name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/assets/AssetWriter.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Puts values into a Probe, either as authored JSON through LoadProbe or directly on live objects
// sent through RoundTrip, and checks both the text and the value read back. SameBits compares
// representations, so a lost last digit or a zero with the wrong sign counts as a difference that
// == or a tolerance could hide. Successful cases are tested in both directions. Malformed ones
// must give no template and an error that points at the field or list entry.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ValueFormTest : public AssetTest {
protected:
    // A one-object template with a Probe whose fields are given as JSON ("\"turn\": [1, 2, 3]").
    const Probe* LoadProbe(const std::string& fields, AssetError& error) {
        // Every call loads under the same asset path, so a test can fetch the whole template
        // afterwards with LoadTemplate("templates/Probe"). The result points into that template
        // and is used before the next call.
        const std::string text = R"({"name": "Root", "components": [{"type": "Probe", )" + fields + "}]}";
        const Template* t = AssetDatabase::LoadTemplateFromText(text, "templates/Probe", &error);
        // Null stands for a failed load, with the reason in the caller's error.
        return t ? t->Root().GetComponent<Probe>() : nullptr;
    }
    // Writes root and loads it back as a template.
    const Template* RoundTrip(const GameObject& root, std::string* written = nullptr) {
        const std::string text = AssetWriter::WriteHierarchy(root);
        if (written) *written = text;
        AssetError error;
        const Template* t = AssetDatabase::LoadTemplateFromText(text, "templates/RoundTrip", &error);
        // EXPECT and not ASSERT, because fatal assertions work only in functions that return void.
        // Callers therefore check the result for null again before using it.
        EXPECT_NE(t, nullptr) << error.Message();
        return t;
    }

    Engine engine;
    // Depends on engine being declared above it, since members are initialized in that order.
    Scene& scene = engine.CreateEmptyScene("Test");
};

TEST_F(ValueFormTest, QuaternionFieldsRoundTripBitForBit) {
    // A fixed seed, so each run tests the same poses and a failure can be repeated by its index.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> component(-1.f, 1.f);
    GameObject& root = scene.CreateGameObject("Root");
    auto& probe = root.AddComponent<Probe>();
    std::vector<Quaternion> poses;
    for (int i = 0; i < 500; ++i) {
        Quaternion q(component(random), component(random), component(random), component(random));
        // Normalizing is required: the reader rejects four numbers that aren't of unit length.
        poses.push_back(q.Normalized());
    }
    // The squares of these rounded values add up to slightly less than 1, so the length check
    // needs some tolerance, and the components must be kept as written and not normalized again.
    poses.push_back(Quaternion(0.f, 0.70710677f, 0.f, 0.70710677f));
    // 1e-30 squared underflows to zero in a float, so the tiny component has no effect on the
    // length but still has to survive the round trip.
    poses.push_back(Quaternion(1e-30f, 0.f, 0.f, 1.f));
    probe.turn = poses.back();
    for (const Quaternion& pose : poses)
        scene.CreateGameObject("Bone", &root.transform()).AddComponent<Probe>().turn = pose;

    const Template* loaded = RoundTrip(root);
    ASSERT_NE(loaded, nullptr);
    const auto& bones = loaded->Root().transform().Children();
    // The bones all share one name, so they are matched to poses by index, which is valid only if
    // the counts agree.
    ASSERT_EQ(bones.size(), poses.size());
    for (size_t i = 0; i < poses.size(); ++i) {
        const Quaternion& got = bones[i]->gameObject().GetComponent<Probe>()->turn;
        const Quaternion& want = poses[i];
        EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z) &&
                    SameBits(got.w, want.w))
            << "pose " << i << ": " << want.x << " " << want.y << " " << want.z << " " << want.w;
    }
}

TEST_F(ValueFormTest, QuaternionFieldsReadEulerAnglesAndKeepThemWhileUnchanged) {
    AssetError error;
    const Probe* probe = LoadProbe(R"("turn": [0, 90, 0])", error);
    ASSERT_NE(probe, nullptr) << error.Message();
    const Quaternion expected = Quaternion::Euler(0.f, 90.f, 0.f);
    EXPECT_EQ(probe->turn, expected);
    // No such file was stored: this returns the template that LoadProbe has just loaded from text
    // under the same path.
    const Template* t = AssetDatabase::LoadTemplate("templates/Probe");
    const std::string authored = AssetWriter::WriteTemplate(*t);
    EXPECT_NE(authored.find(R"("turn": [0.0, 90.0, 0.0])"), std::string::npos) << authored;

    // Once a tool changes it, the exact form is written.
    t->Root().GetComponent<Probe>()->turn = Quaternion(0.f, 0.f, 0.70710677f, 0.70710677f);
    // The remembered Euler angles no longer describe the value, so four components replace the
    // three angles. Writing the old angles here would silently undo the change.
    const std::string changed = AssetWriter::WriteTemplate(*t);
    EXPECT_NE(changed.find(R"("turn": [0.0, 0.0, 0.70710677, 0.70710677])"), std::string::npos) << changed;
}

TEST_F(ValueFormTest, MalformedQuaternionsAreErrors) {
    struct Case {
        const char* name;
        const char* value;
        const char* expected;
    };
    // The number of entries selects the message. Four numbers are always read as a quaternion, so
    // [0, 90, 0, 1], with a length of about 90, fails on its length and isn't guessed to be
    // angles. A list of two, or a value that isn't a list, fails on its shape.
    const std::vector<Case> cases = {
        {"zero length", "[0, 0, 0, 0]",
         "expected a rotation [x, y, z, w] of unit length (or Euler angles [x, y, z])"},
        {"Euler angles in four numbers", "[0, 90, 0, 1]",
         "expected a rotation [x, y, z, w] of unit length (or Euler angles [x, y, z])"},
        {"two numbers", "[1, 2]", "expected a rotation [x, y, z, w] or Euler angles [x, y, z]"},
        {"a string", "\"up\"", "expected a rotation [x, y, z, w] or Euler angles [x, y, z]"},
    };
    for (const auto& c : cases) {
        AssetError error;
        EXPECT_EQ(LoadProbe(std::string(R"("turn": )") + c.value, error), nullptr) << c.name;
        EXPECT_EQ(error.jsonPath, "components[0].turn") << c.name;
        EXPECT_EQ(error.expected, c.expected) << c.name;
    }
}

TEST_F(ValueFormTest, FloatsAreWrittenShortestAndReadBackExactly) {
    struct Case {
        float value;
        const char* written;
    };
    // 16777217 is 2^24 + 1, which a float can't hold. The literal is already rounded to 16777216
    // when it is stored, so that is the exact value to write. Whole numbers keep ".0", and small
    // ones may use an exponent.
    const std::vector<Case> cases = {
        {0.1f, "0.1"},     {2.5f, "2.5"}, {100.f, "100.0"},
        {1e-05f, "1e-05"}, {0.3f, "0.3"}, {16777217.f, "16777216.0"},
    };
    for (const auto& c : cases) {
        GameObject& root = scene.CreateGameObject("Root");
        root.AddComponent<Probe>().speed = c.value;
        std::string text;
        const Template* t = RoundTrip(root, &text);
        ASSERT_NE(t, nullptr);
        // The newline closes the match: without it, "0.1" would also be found at the start of a
        // longer spelling such as 0.10000000149.
        EXPECT_NE(text.find(std::string("\"speed\": ") + c.written + "\n"), std::string::npos)
            << c.written << text;
        EXPECT_TRUE(SameBits(t->Root().GetComponent<Probe>()->speed, c.value)) << c.written;
    }
    // A spread of bit patterns over the whole finite range.
    std::mt19937 random(11);
    GameObject& root = scene.CreateGameObject("Spread");
    std::vector<float> values;
    while (values.size() < 2000) {
        const uint32_t bits = random();
        float f;
        // memcpy is the well-defined way to view the 32 random bits as a float. Drawing bits and
        // not values spreads the samples over all exponents, including denormal numbers.
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaN have no JSON form. Rejected draws aren't counted, so the loop goes on
        // until 2000 usable values are found.
        if (std::isfinite(f) && f != 0.f) values.push_back(f);
    }
    for (float f : values) scene.CreateGameObject("Value", &root.transform()).AddComponent<Probe>().speed = f;
    const Template* t = RoundTrip(root);
    ASSERT_NE(t, nullptr);
    const auto& children = t->Root().transform().Children();
    ASSERT_EQ(children.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_TRUE(SameBits(children[i]->gameObject().GetComponent<Probe>()->speed, values[i])) << values[i];
}

TEST_F(ValueFormTest, LayerMasksReadNamesOrIntegersAndWriteNames) {
    struct Case {
        const char* name;
        const char* value;  // as authored
        int mask;
        const char* written;  // "" when it equals the default and is left out
    };
    // Default is bit 0, Water bit 4 and UI bit 5, so Default with UI is 1 + 32 = 33, and the names
    // come out in bit order whatever order they were given in. Layer 3 has no name, so Water with
    // 3 can't be written as names alone and the whole mask becomes the integer 16 + 8 = 24. A mask
    // of -1 has all bits set and is the default.
    const std::vector<Case> cases = {
        {"names", R"(["Default", "UI"])", 1 | 1 << 5, R"(["Default", "UI"])"},
        {"names in any order, once each", R"(["UI", "Default", "UI"])", 1 | 1 << 5, R"(["Default", "UI"])"},
        {"an integer", "33", 33, R"(["Default", "UI"])"},
        {"nothing", "[]", 0, "[]"},
        {"an unnamed layer by number", R"(["Water", 3])", 1 << 4 | 1 << 3, "24"},
        {"everything", "-1", -1, ""},
    };
    for (const auto& c : cases) {
        AssetError error;
        const Probe* probe = LoadProbe(std::string(R"("mask": )") + c.value, error);
        ASSERT_NE(probe, nullptr) << c.name << ": " << error.Message();
        EXPECT_EQ(probe->mask.value, c.mask) << c.name;
        GameObject& root = scene.CreateGameObject("Root");
        // Sets the mask in code on a new object, so the text shows the writer's own form and not a
        // spelling remembered from the authored file.
        root.AddComponent<Probe>().mask = c.mask;
        std::string text;
        const Template* t = RoundTrip(root, &text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Root().GetComponent<Probe>()->mask.value, c.mask) << c.name;
        if (*c.written)
            EXPECT_NE(text.find(std::string("\"mask\": ") + c.written + "\n"), std::string::npos)
                << c.name << text;
        else
            EXPECT_EQ(text.find("\"mask\""), std::string::npos) << c.name << text;
    }
}

TEST_F(ValueFormTest, MalformedLayerMasksNameTheEntry) {
    struct Case {
        const char* name;
        const char* value;
        const char* jsonPath;
        const char* expected;
    };
    // A bad entry is reported with its index, so "Nope" in second place gives mask[1], while a
    // value of the wrong kind is reported for the field as a whole. Both numbers sit just past
    // their limit: 32 follows the last layer, 31, and 4294967296 is 2^32, the first value that
    // needs more than 32 bits.
    const std::vector<Case> cases = {
        {"unknown name", R"(["Default", "Nope"])", "components[0].mask[1]",
         "expected a layer name of the project settings or a layer number 0 to 31, got \"Nope\""},
        {"number out of range", "[32]", "components[0].mask[0]",
         "expected a layer name of the project settings or a layer number 0 to 31"},
        {"a single name", R"("Default")", "components[0].mask",
         "expected a list of layer names or an integer mask"},
        {"an integer beyond 32 bits", "4294967296", "components[0].mask",
         "expected a list of layer names or an integer mask"},
    };
    for (const auto& c : cases) {
        AssetError error;
        EXPECT_EQ(LoadProbe(std::string(R"("mask": )") + c.value, error), nullptr) << c.name;
        EXPECT_EQ(error.file, AssetDatabase::TemplateFile("templates/Probe")) << c.name;
        EXPECT_EQ(error.jsonPath, c.jsonPath) << c.name;
        EXPECT_EQ(error.expected, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace ks::test
