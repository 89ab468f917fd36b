// Where things live on disk: the shipped assets and the user's data and config folders.
#pragma once
#include <string>
#include <vector>

namespace engine {

// Where the shipped assets were looked for, and the folder chosen (Paths::LocateAssets).
struct AssetLookup {
  std::string folder;                 // the folder found; empty when none exists
  std::vector<std::string> searched;  // every folder looked at, in order
  std::vector<std::string> missing;   // files of the required list absent from `folder`
  bool explicitFolder = false;        // `folder` was named (--assets, MOLBANE_ASSETS), not found
  bool Usable() const { return !folder.empty() && missing.empty(); }
  // What is wrong, for a person: which folders were searched, or which files are missing
  // where. Empty when usable.
  std::string Problem() const;
};

class Paths {
 public:
  // Folder holding `sheets/`, `prefabs/`, `scenes/` and `settings.json`: the one set with
  // SetAssets (the program sets what LocateAssets found), else MOLBANE_ASSETS, else the
  // assets folder of the source tree the program was built from (tests and tools).
  static std::string Assets();
  static void SetAssets(const std::string& dir);
  // Finds the assets folder of a program whose executable lies in `programDir`. A named
  // folder (`named`, else MOLBANE_ASSETS) is the only one looked at. Otherwise the first
  // existing folder of: the source tree's assets, only for a program in the build folder it
  // was built in (a build shows the assets being edited, never an older install); then
  // `programDir`/../share/molbane (an installed program, also when its install was moved);
  // then the install prefix compiled in. A program elsewhere never falls back to the source
  // tree, so a broken install cannot pass unnoticed on the machine that built it. The folder
  // found must hold every file of `required` (paths relative to it); one that exists but
  // lacks some is reported, never passed over for another copy.
  static AssetLookup LocateAssets(const std::string& named, const std::string& programDir,
                                  const std::vector<std::string>& required);
  // The user's data folder: --data-dir, else $XDG_DATA_HOME/molbane, else ~/.local/share/molbane.
  static std::string UserData();
  static void SetUserData(const std::string& dir);
  // The user's config folder: $XDG_CONFIG_HOME/molbane, else ~/.config/molbane.
  static std::string UserConfig();
  // One of the desktop's user folders (downloads, pictures): `key` names it as the user-dirs
  // file does ("XDG_PICTURES_DIR"). The environment variable of that name when set, else the
  // entry of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else
  // ~/`fallbackName`. Empty when there is no home folder either.
  static std::string UserFolder(const std::string& key, const std::string& fallbackName);
  // The folder a user-dirs file's text gives for `key`: a line KEY="$HOME/…" or KEY="/…"
  // (`home` stands for $HOME). Empty when the file has no usable entry for it; relative
  // paths, which the format does not allow, count as none.
  static std::string UserDirsEntry(const std::string& fileText, const std::string& key, const std::string& home);
  // Creates the folder and its parents; false when that fails.
  static bool EnsureDir(const std::string& dir);
  // Whole file as text; false when it cannot be read.
  static bool ReadFile(const std::string& path, std::string& out);
};

}  // namespace engine
