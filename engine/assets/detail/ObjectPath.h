#pragma once
// Internal: the paths of names that {"ref": ...} uses, shared by the reader, the writer and component copy.
// Design notes:
// - A path is segments joined by '/'. A segment is an object's name, then "#k" when it is the k-th
//   (from 0) of several siblings with that name, so pooled clones that share a name stay apart:
//   "Pool/Bullet(Clone)#3". The first of equal names is written without "#0" (and "#0" reads as it).
// - Inside a name '\' escapes the next character; the writer escapes '\', '/' and '#', so any name
//   (brackets, parentheses, slashes) writes back to itself.
// - Siblings are a parent's children, or a scene's roots for the first segment of a scene path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace ks::detail {

struct PathSegment {
    std::string name;
    size_t index = 0;  // among siblings of this name
};

// The segment that names object among its siblings.
std::string SegmentOf(const GameObject& object);
// The path of target below root ("" for root itself); nullopt when target is not below root.
std::optional<std::string> PathBelow(const GameObject& root, const GameObject& target);
// Splits a path ("" has no segments); false with what is wrong in `expected` (a dangling '\' or a bad "#"
// suffix).
bool ParsePath(std::string_view path, std::vector<PathSegment>& out, std::string& expected);
// The sibling that a segment names, or null.
GameObject* FindSibling(const std::vector<Transform*>& siblings, const PathSegment& segment);
// The object at these segments below root (root itself for none), or null.
GameObject* FindBelow(const GameObject& root, const std::vector<PathSegment>& segments);

}  // namespace ks::detail
