#include "engine/assets/ComponentCopy.h"

#include "engine/assets/TypeRegistry.h"

namespace ks {

bool CopyComponentFields(const Component& from, Component& to) {
    const TypeInfo* type = TypeRegistry::Instance().FindFor(from);
    if (!type || type != TypeRegistry::Instance().FindFor(to)) return false;
    if (&from == &to) return true;
    for (const FieldInfo& f : type->fields) f.type->assign(f.Get(static_cast<void*>(&to)), f.Get(&from));
    return true;
}

}  // namespace ks
