#pragma once
// DataJson: the game-data file, <data folder>/GameData.json, read and written as a plain record.
// Design notes:
// - The text is the record JSON of the engine (RecordJson.h): pretty-printed with 4 spaces, keys in
//   field order, enumerations as integers. Reading fills missing keys with defaults and ignores extras.
// - Writes are atomic (a temporary file renamed over the old one), so a crash mid-write leaves either the
//   old file or the new one, never half of one. A failed write is logged as an error; the record in
//   memory is unaffected and the next write tries again.
// - A fight saves every 15 s and on every change, so a write streams the record into text kept from the
//   last write and builds the path in kept storage: once warm it makes no heap allocation.
// - A save whose text is the one this process last wrote to the same path is skipped when that file is
//   provably still there as written (the same file, held open since; unchanged times; the same bytes,
//   read back): its bytes are already on disk. A file removed, replaced or changed in any way behind the
//   game's back is written again. A skipped save is traced with the operation "unchanged".
// - A file that exists but does not parse is moved aside to GameData.json.corrupt (then .corrupt.1, .2,
//   ... so no earlier copy is replaced) with a warning naming the file and the parse error, and is then
//   treated as missing, so the game starts from the default record instead of failing on every start.
// - A file that exists but cannot be read (an I/O error, a folder in its place), or a corrupt one that
//   cannot be moved aside, may still hold the player's grid: it is kept, with a warning naming the file
//   and the reason, treated as missing, and never written for the rest of the run (the first skipped
//   save says so once). Deleting it through ClearJson lifts that.
// - Reading first removes the temporaries of the file that a killed run left (only those: the exact
//   name of Files::WriteAtomic's temporary for this file).
// - Every write, skipped save, removal and move of the file is traced (kind "file") under the file's
//   name, without the folder, so that traces compare across machines.

#include <string>

#include "engine/assets/TypeRegistry.h"

namespace ks::DataJson {

// The file's base name.
inline std::string dataName = "GameData";

// The path of the game-data file: the data folder, "/", dataName, ".json".
std::string GetFile();

namespace detail {
// Writes the record's text to the file.
void WriteRecord(const TypeInfo& type, const void* record);
// Reads the file into `fresh` (a default record); false when the file is missing or unusable.
bool ReadRecord(const TypeInfo& type, void* fresh);
// The type info of T, or null after an error naming the type.
const TypeInfo* RecordType(const std::type_info& type);
}  // namespace detail

// Writes data to the file, creating it or replacing its whole content.
template <class T>
void WriteToJson(const T& data) {
    if (const TypeInfo* type = detail::RecordType(typeid(T))) detail::WriteRecord(*type, &data);
}

// The record read from the file, with dataFounded true; when there is no usable file, the warning
// "Data Couldnt Found", dataFounded false and data unchanged.
template <class T>
T ReadToJson(T data, bool& dataFounded) {
    dataFounded = false;
    const TypeInfo* type = detail::RecordType(typeid(T));
    if (!type) return data;
    T fresh{};
    if (!detail::ReadRecord(*type, &fresh)) return data;
    dataFounded = true;
    return fresh;
}

// Deletes the file; the error "File Not Found!" when there is none.
void ClearJson();

}  // namespace ks::DataJson
