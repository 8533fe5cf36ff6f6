// Content is drawn from shapes only, so an object without one is invisible. Every template of the
// characters, guns and merge models (found by listing their folders, so new ones are covered) and the
// bullet is checked:
// - the template as a whole carries at least one ShapeRenderer, unless it is a marker itself (the weapon
//   mounts of the hand are templates of their own);
// - every skeleton bone ("mixamorig:...") carries one: the mannequin is drawn on its bones;
// - every other leaf object carries one, unless it is a marker: an object that only marks a place for
//   code, namely a weapon mount ("...Parent(Clone)"), a point ("Fire Point", "FirePoint"), or a leaf with
//   no component at all. A leaf with a collider or any other component but no shape is a fault.
// Inner objects without shapes are fine: they group or pivot their children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ShapeRenderer.h"
#include "engine/services/Files.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

constexpr std::string_view kTemplateExt = ".template.json";

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool IsMarker(const GameObject& object) {
    const std::string& name = object.Name();
    if (EndsWith(name, "Parent(Clone)") || EndsWith(name, "Point")) return true;
    return object.transform().ChildCount() == 0 && object.Components().size() == 1;  // the Transform alone
}

bool HasShape(const GameObject& object) {
    return !object.GetComponents<ShapeRenderer>().empty();
}

// Paths (without extension) of every template below these folders of the asset root, plus the extras.
std::vector<std::string> ContentTemplates(const std::vector<std::string>& folders,
                                          const std::vector<std::string>& extras) {
    std::vector<std::string> out;
    for (const std::string& folder : folders)
        for (const std::string& file : Files::ListFiles(AssetDatabase::Root() + "/" + folder))
            if (EndsWith(file, kTemplateExt))
                out.push_back(folder + "/" + file.substr(0, file.size() - kTemplateExt.size()));
    out.insert(out.end(), extras.begin(), extras.end());
    return out;
}

// Names (paths from the root) of the objects that must be seen and carry no shape; the shape count.
void Walk(const GameObject& object, const std::string& path, std::vector<std::string>& unseen, int& shapes) {
    shapes += static_cast<int>(object.GetComponents<ShapeRenderer>().size());
    const bool bone = object.Name().rfind("mixamorig:", 0) == 0;
    const bool leaf = object.transform().ChildCount() == 0;
    if ((bone || (leaf && !IsMarker(object))) && !HasShape(object)) unseen.push_back(path);
    for (const Transform* child : object.transform().Children())
        Walk(child->gameObject(), path + "/" + child->gameObject().Name(), unseen, shapes);
}

class ContentShapesTest : public test::GameTest {};

TEST_F(ContentShapesTest, EveryVisibleObjectOfTheContentHasAShape) {
    const std::vector<std::string> templates = ContentTemplates(
        {"templates/characters", "templates/guns", "templates/merge"}, {"templates/pool/Bullet"});
    ASSERT_GE(templates.size(), 1u + 7u + 1u) << "the humanoid, seven outfits and the bullet at least";
    for (const std::string& path : templates) {
        AssetError error;
        const Template* tmpl = AssetDatabase::LoadTemplate(path, &error);
        ASSERT_NE(tmpl, nullptr) << error.Message();
        std::vector<std::string> unseen;
        int shapes = 0;
        Walk(tmpl->Root(), tmpl->Name(), unseen, shapes);
        if (!IsMarker(tmpl->Root())) {
            EXPECT_GT(shapes, 0) << path << " draws nothing";
        }
        for (const std::string& object : unseen) ADD_FAILURE() << path << ": " << object << " has no shape";
    }
}

}  // namespace
}  // namespace ks
