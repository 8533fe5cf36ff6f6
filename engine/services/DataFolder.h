#pragma once
// DataFolder: where the game keeps its files on this device (prefs.json, GameData.json).
// The folder is --data-dir when given (SetOverride), else $XDG_DATA_HOME/kerbside (an absolute
// XDG_DATA_HOME only), else ~/.local/share/kerbside, else ./data when there is no home; it is created on
// first use. A running game holds it with DataFolderLock (kerbside.lock in the folder).

#include <string>

namespace ks::DataFolder {

// Uses this folder from now on ("" returns to the default).
void SetOverride(const std::string& path);
// The folder, created if needed (a failure to create it is logged; the path is returned anyway).
const std::string& Path();
// The folder without creating it.
std::string Resolve();
// Path of a file in the folder.
std::string File(const std::string& name);

}  // namespace ks::DataFolder
