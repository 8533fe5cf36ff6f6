#pragma once
// Registration of the persistence subsystem's types (SlotData, GameData, DataManager).

namespace ks {
class TypeRegistry;
void RegisterPersistenceTypes(TypeRegistry& registry);
}  // namespace ks
