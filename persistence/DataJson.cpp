#include "persistence/DataJson.h"

#include "engine/assets/RecordJson.h"
#include "engine/log/Log.h"
#include "engine/runtime/Trace.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"

namespace ks::DataJson {

namespace {

// The trace names the file, not its folder, so that traces of the same run match on every machine.
std::string TraceName() {
    return dataName + ".json";
}

// Keeps a file that could not be parsed for a person to look at, out of the game's way.
void MoveAside(const std::string& path, const std::string& why) {
    const std::string aside = path + ".corrupt";
    if (Files::Move(path, aside)) {
        if (Trace::On()) Trace::File(TraceName(), "move aside");
        Log::Warning(path + " could not be read (" + why + "); moved it to " + aside);
    } else {
        Log::Warning(path + " could not be read (" + why + ") nor moved to " + aside);
    }
}

}  // namespace

std::string GetFile() {
    return DataFolder::Path() + "/" + dataName + ".json";
}

namespace detail {

const TypeInfo* RecordType(const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info || info->IsComponent()) {
        Log::Error("DataJson: " + TypeRegistry::Instance().NameOf(type) + " is not a registered record type");
        return nullptr;
    }
    return info;
}

void WriteRecord(const TypeInfo& type, const void* record) {
    const std::string path = GetFile();
    std::string error;
    if (!Files::WriteAtomic(path, RecordJson::WriteErased(type, record), &error)) {
        Log::Error("Could not write " + path + ": " + error);
        return;
    }
    if (Trace::On()) Trace::File(TraceName(), "write");
}

bool ReadRecord(const TypeInfo& type, void* fresh) {
    const std::string path = GetFile();
    if (Files::Exists(path)) {
        std::string text;
        std::string error;
        if (!Files::ReadText(path, text, &error)) {
            Log::Warning(path + " could not be read (" + error + ")");
        } else if (!RecordJson::ReadErased(type, text, fresh, &error)) {
            MoveAside(path, error);
        } else {
            return true;
        }
    }
    Log::Warning("Data Couldnt Found");
    return false;
}

}  // namespace detail

void ClearJson() {
    const std::string path = GetFile();
    if (!Files::Exists(path)) {
        Log::Error("File Not Found!");
        return;
    }
    if (Files::Remove(path)) {
        if (Trace::On()) Trace::File(TraceName(), "delete");
    } else {
        Log::Error("Could not delete " + path);
    }
}

}  // namespace ks::DataJson
