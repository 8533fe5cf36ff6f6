// Reference paths: siblings that share a name (pooled clones) are told apart by "#k", names with '/',
// '#' or '\' are escaped, and every path the writer prints reads back to the object it named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetWriter.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Builds small hierarchies whose siblings share a name or carry special characters, writes them
// with AssetWriter, then loads the text and compares the resolved pointers with the objects at the
// same child positions. The fixture provides the live scene, while templates and the reloaded
// scene come from text alone. Quoted adds JSON's own escaping on top of the path's, so the tables
// can hold paths as the reference parser receives them. The last test runs in the other direction:
// a path that is ill-formed or names no object must give no template and an error that locates it.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

class ReferencePathTest : public AssetTest {
protected:
    // Must stay above scene: members are initialized in declaration order, and scene's initializer
    // already calls into the engine.
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Test");
};

TEST_F(ReferencePathTest, EveryTargetIsWrittenSoThatItReadsBackToItself) {
    struct Case {
        const char* name;         // of the target, below Pool
        int earlier;              // earlier siblings with the same name
        const char* writtenPath;  // as the file holds it
    };
    const std::vector<Case> cases = {
        {"Bullet(Clone)", 0, "Pool/Bullet(Clone)"},
        {"Bullet(Clone)", 1, "Pool/Bullet(Clone)#1"},
        {"Bullet(Clone)", 2, "Pool/Bullet(Clone)#2"},
        {"Slot [2] (x)", 0, "Pool/Slot [2] (x)"},
        {"a/b", 0, "Pool/a\\/b"},
        {"x#1", 0, "Pool/x\\#1"},
        {"x#1", 1, "Pool/x\\#1#1"},
        {"back\\slash", 0, "Pool/back\\\\slash"},
        {"", 0, "Pool/"},
    };
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& pool = scene.CreateGameObject("Pool", &root.transform());
    auto& probe = root.AddComponent<Probe>();
    // Creation order ties the three lists together: cases[i], probe.points[i] and Pool's child i
    // all describe the same target.
    for (const auto& c : cases) {
        GameObject& target = scene.CreateGameObject(c.name, &pool.transform());
        probe.points.emplace_back(&target.transform());
    }
    // Same-named cases are listed in sibling order, so each target's index matches its case.
    const std::string written = AssetWriter::WriteHierarchy(root);
    for (const auto& c : cases) {
        // Two layers of escaping meet here: the path Pool/a\/b appears in the file with its
        // backslash doubled. The closing quote and brace are part of the search, so
        // "Pool/Bullet(Clone)" can't be satisfied by the entry that ends in #1.
        const std::string ref = std::string("{\"ref\": ") + Quoted(c.writtenPath) + "}";
        EXPECT_NE(written.find(ref), std::string::npos) << c.name << " #" << c.earlier << ": " << written;
    }

    AssetError error;
    const Template* loaded = AssetDatabase::LoadTemplateFromText(written, "templates/Pool", &error);
    ASSERT_NE(loaded, nullptr) << error.Message();
    const auto* copy = loaded->Root().GetComponent<Probe>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->points.size(), cases.size());
    const auto& children = loaded->Root().transform().Find("Pool")->Children();
    // Compares by position because names can't tell the three Bullet(Clone) children apart.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(copy->points[i].Get(), children[i]) << cases[i].name << " #" << cases[i].earlier;
    EXPECT_EQ(AssetWriter::WriteTemplate(*loaded), written);
}

TEST_F(ReferencePathTest, SameNamedRootsOfASceneAreToldApart) {
    LogCapture log;
    GameObject& first = scene.CreateGameObject("Enemy");
    GameObject& second = scene.CreateGameObject("Enemy");
    scene.CreateGameObject("Cover", &second.transform());
    // The target hangs below the second Enemy, so the number has to follow the first path segment
    // and not the last one.
    first.AddComponent<Probe>().anchor = &second.transform().Find("Cover")->transform();
    const std::string written = AssetWriter::WriteScene(scene);
    EXPECT_NE(written.find(R"({"ref": "Enemy#1/Cover"})"), std::string::npos) << written;
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    Scene reloaded("Reloaded");
    AssetError error;
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(reloaded, written, "test.scene.json", &error, false))
        << error.Message();
    ASSERT_EQ(reloaded.Roots().size(), 2u);
    const auto* probe = reloaded.Roots()[0]->gameObject().GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->anchor.Get(), reloaded.Roots()[1]->Find("Cover"));
}

TEST_F(ReferencePathTest, MalformedPathsNameTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* path;
        std::string expected;
    };
    const std::string badHash =
        "expected \"#\" in a reference path to end a name with a sibling number (\"Name#2\"); a '#' inside "
        "a name is written \"\\#\"";
    // Root has a single child A, which has index 0 and is written without a suffix. "A#1"
    // therefore parses well but asks for a second A, and gets the lookup message instead of
    // badHash.
    const std::vector<Case> cases = {
        {"hash without a number", "A#", badHash},
        {"hash with letters", "A#x", badHash},
        {"number not at the end of the name", "A#1b/B", badHash},
        {"dangling escape", "A\\", "expected a character after '\\' in the reference path"},
        {"index past the last sibling", "A#1",
         "expected a reference to an existing object, found no \"A#1\""},
    };
    for (const auto& c : cases) {
        const std::string text = R"({"name": "Root", "children": [{"name": "A"}],
            "components": [{"type": "Probe", "anchor": {"ref": )" +
                                 Quoted(c.path) + "}}]}";
        AssetError error;
        EXPECT_EQ(AssetDatabase::LoadTemplateFromText(text, "templates/Bad", &error), nullptr) << c.name;
        // The text never came from disk, yet the error carries the file that the given asset path
        // maps to.
        EXPECT_EQ(error.file, AssetDatabase::TemplateFile("templates/Bad")) << c.name;
        EXPECT_EQ(error.jsonPath, "components[0].anchor") << c.name;
        EXPECT_EQ(error.expected, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace ks::test
