/*
 * Converts between objects and the textual paths that references use. SegmentOf and PathBelow
 * build text from the live hierarchy, while ParsePath splits text into segments that FindSibling
 * and FindBelow match against it. Both directions must count equal names in the same sibling
 * order, since a number is a position and not a stored identity: reordering or renaming siblings
 * can change what a path means.
 */
#include "engine/assets/detail/ObjectPath.h"

#include "engine/scene/Scene.h"

namespace ks::detail {
namespace {

const std::vector<Transform*>& SiblingsOf(const GameObject& object) {
    const Transform* parent = object.transform().Parent();
    return parent ? parent->Children() : object.scene().Roots();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string SegmentOf(const GameObject& object) {
    std::string out;
    for (char c : object.Name()) {
        if (c == '\\' || c == '/' || c == '#') out += '\\';
        out += c;
    }
    // Counts only earlier siblings of the same name, so three called "Bullet" become "Bullet",
    // "Bullet#1" and "Bullet#2".
    size_t index = 0;
    for (const Transform* t : SiblingsOf(object)) {
        if (&t->gameObject() == &object) break;
        if (t->gameObject().Name() == object.Name()) ++index;
    }
    if (index > 0) out += '#' + std::to_string(index);
    return out;
}

std::optional<std::string> PathBelow(const GameObject& root, const GameObject& target) {
    std::vector<const GameObject*> chain;
    // Climbs from target and collects objects leaf first, hence the reversed walk below. Running
    // out of parents means root is not an ancestor.
    for (const GameObject* at = &target; at != &root;) {
        chain.push_back(at);
        const Transform* parent = at->transform().Parent();
        if (!parent) return std::nullopt;
        at = &parent->gameObject();
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += SegmentOf(**it);
    }
    return path;
}

// On failure, out keeps the segments parsed so far, so callers should use it only after true.
bool ParsePath(std::string_view path, std::vector<PathSegment>& out, std::string& expected) {
    out.clear();
    if (path.empty()) return true;
    PathSegment segment;
    // Runs one step past the end so that the last segment is closed like the others; "a/"
    // therefore yields "a" and an empty name.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            out.push_back(std::move(segment));
            segment = {};
            continue;
        }
        const char c = path[i];
        if (c == '\\') {
            if (i + 1 == path.size()) {
                expected = "expected a character after '\\' in the reference path";
                return false;
            }
            segment.name += path[++i];
        } else if (c == '#') {
            size_t end = i + 1;
            while (end < path.size() && IsDigit(path[end])) ++end;
            const bool ends = end == path.size() || path[end] == '/';
            // At most nine digits are accepted, which keeps std::stoul within range.
            if (end == i + 1 || !ends || end - i - 1 > 9) {
                expected =
                    "expected \"#\" in a reference path to end a name with a sibling number "
                    "(\"Name#2\"); a '#' inside a name is written \"\\#\"";
                return false;
            }
            segment.index = std::stoul(std::string(path.substr(i + 1, end - i - 1)));
            // Steps back to the last digit, so the loop's increment lands on the '/' or the end.
            i = end - 1;
        } else {
            segment.name += c;
        }
    }
    return true;
}

GameObject* FindSibling(const std::vector<Transform*>& siblings, const PathSegment& segment) {
    size_t seen = 0;
    // seen advances only on a name match, because && skips the right side otherwise.
    for (Transform* t : siblings)
        if (t->gameObject().Name() == segment.name && seen++ == segment.index) return &t->gameObject();
    return nullptr;
}

GameObject* FindBelow(const GameObject& root, const std::vector<PathSegment>& segments) {
    const GameObject* at = &root;
    for (const PathSegment& s : segments) {
        at = FindSibling(at->transform().Children(), s);
        if (!at) return nullptr;
    }
    return const_cast<GameObject*>(at);
}

}  // namespace ks::detail
