#include "persistence/DataJson.h"

#include <map>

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

// A game-data file that could not be read, or that failed to parse and could not be set aside, may still
// hold the player's grid: it is never written over for the rest of the run.
struct KeptFile {
    bool skipLogged = false;
};

std::map<std::string, KeptFile>& KeptFiles() {
    static std::map<std::string, KeptFile> kept;
    return kept;
}

void Keep(const std::string& path, const std::string& why) {
    KeptFiles().try_emplace(path);
    Log::Warning(path + " could not be read (" + why +
                 "); it is kept as it is and the game data is not saved to it in this run");
}

// Keeps a file that could not be parsed for a person to look at, out of the game's way, without
// replacing an earlier copy.
void MoveAside(const std::string& path, const std::string& why) {
    const std::string aside = Files::UnusedPath(path + ".corrupt");
    if (!Files::Move(path, aside)) {
        Keep(path, why + "; moving it to " + aside + " failed");
        return;
    }
    if (Trace::On()) Trace::File(TraceName(), "move aside");
    Log::Warning(path + " could not be read (" + why + "); moved it to " + aside);
}

// The last successful write, still open, to tell whether the next one would change anything.
struct LastWrite {
    std::string path;
    std::string text;
    Files::WrittenFile file;
};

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

// Saves come every few seconds in a fight, which allocates nothing once warm: the path and the text are
// written into storage kept from one save to the next.
void WriteRecord(const TypeInfo& type, const void* record) {
    static std::string path;
    path.assign(DataFolder::Path());
    path += '/';
    path += dataName;
    path += ".json";
    if (auto kept = KeptFiles().find(path); kept != KeptFiles().end()) {
        if (!kept->second.skipLogged)
            Log::Warning("Not saving the game data: " + path + " could not be read and is kept as it is");
        kept->second.skipLogged = true;
        return;
    }
    std::string error;  // written only on failure
    static RecordJson::Writer writer;
    const std::string_view text = writer.WriteErased(type, record);
    // Most saves (the one after each load, the one every 15 s) find the record as it was last written. The
    // file is written again unless it is, beyond doubt, the one this process wrote with these very bytes.
    static LastWrite last;
    if (last.path == path && last.text == text && last.file.Holds(path, text)) {
        if (Trace::On()) Trace::File(TraceName(), "unchanged");
        return;
    }
    if (!Files::WriteAtomic(path, text, &error, &last.file)) {
        Log::Error("Could not write " + path + ": " + error);
        return;
    }
    last.path.assign(path);
    last.text.assign(text);
    if (Trace::On()) Trace::File(TraceName(), "write");
}

bool ReadRecord(const TypeInfo& type, void* fresh) {
    const std::string path = GetFile();
    // A run killed mid-save leaves its temporary beside the file; the game reads the file once it holds
    // the data folder, so no other writer can be using one.
    if (const int stale = Files::RemoveStaleTemporaries(path))
        Log::Info("Removed " + std::to_string(stale) + " temporary file" + (stale == 1 ? "" : "s") + " of " +
                  path + " that an interrupted run left");
    if (!Files::Absent(path)) {
        std::string text;
        std::string error;
        if (!Files::ReadText(path, text, &error)) {
            Keep(path, error);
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
        // Asked for in so many words: the kept file is gone, so later saves overwrite nothing.
        KeptFiles().erase(path);
        if (Trace::On()) Trace::File(TraceName(), "delete");
    } else {
        Log::Error("Could not delete " + path);
    }
}

}  // namespace ks::DataJson
