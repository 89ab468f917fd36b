// Where things live on disk: the shipped assets and the user's data and config folders.
#pragma once
#include <string>

namespace engine {

class Paths {
 public:
  // Folder holding `sheets/`, `prefabs/`, `scenes/` and `settings.json`.
  // MOLBANE_ASSETS, else the assets folder beside the source tree the program was built from.
  static std::string Assets();
  static void SetAssets(const std::string& dir);
  // The user's data folder: --data-dir, else $XDG_DATA_HOME/molbane, else ~/.local/share/molbane.
  static std::string UserData();
  static void SetUserData(const std::string& dir);
  // The user's config folder: $XDG_CONFIG_HOME/molbane, else ~/.config/molbane.
  static std::string UserConfig();
  // Creates the folder and its parents; false when that fails.
  static bool EnsureDir(const std::string& dir);
  // Whole file as text; false when it cannot be read.
  static bool ReadFile(const std::string& path, std::string& out);
};

}  // namespace engine
