/*
 * Works out the folders for assets, user data, configuration and the desktop's user folders, and
 * reads whole files. Explicit settings come first, then environment variables, then fixed
 * fallbacks; a variable set to an empty text counts as unset. LocateAssets only reports its
 * findings in an AssetLookup: the caller has to hand the folder to SetAssets before Assets returns
 * it.
 */
#include "engine/paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace engine {
namespace {
std::string g_assets;
std::string g_userData;

// Builds the program's folder below an XDG base folder, else below `fallback` in the home folder.
// Without HOME the path starts at the working directory, so UserConfig gives "./.config/molbane".
std::string HomeRelative(const char* xdgVar, const char* fallback) {
  if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/molbane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/" + fallback + "/molbane";
}
}  // namespace

std::string Paths::Assets() {
  if (!g_assets.empty()) return g_assets;
  if (const char* env = std::getenv("MOLBANE_ASSETS"); env && *env) return env;
#ifdef MOLBANE_SOURCE_DIR
  return std::string(MOLBANE_SOURCE_DIR) + "/assets";
#else
  return "assets";
#endif
}

void Paths::SetAssets(const std::string& dir) { g_assets = dir; }

std::string AssetLookup::Problem() const {
  if (folder.empty()) {
    // LocateAssets puts just the named folder into `searched` in this case, so the first entry is
    // the one to report.
    if (explicitFolder) {
      const std::string named = searched.empty() ? std::string() : searched.front();
      std::error_code ec;
      return "the assets folder " + named +
             (std::filesystem::exists(named, ec) ? " is not a folder" : " does not exist");
    }
    std::string list;
    for (const std::string& dir : searched) list += "\n  " + dir;
    return "no assets found; looked in:" + list;
  }
  if (missing.empty()) return {};
  // The first few names say what is wrong; a whole missing folder would otherwise be a page.
  constexpr size_t kNamed = 5;
  std::string names;
  for (size_t i = 0; i < missing.size() && i < kNamed; ++i) names += (i ? ", " : "") + missing[i];
  // With seven files missing, five are named and the text ends in " and 2 more".
  if (missing.size() > kNamed) names += " and " + std::to_string(missing.size() - kNamed) + " more";
  return "the assets in " + folder + " are incomplete: " + std::to_string(missing.size()) +
         (missing.size() == 1 ? " file is" : " files are") + " missing (" + names + ")";
}

AssetLookup Paths::LocateAssets(const std::string& named, const std::string& programDir,
                                const std::vector<std::string>& required) {
  namespace fs = std::filesystem;
  // The queries below take this error code instead of throwing; a folder that cannot be examined
  // simply counts as absent.
  std::error_code ec;
  AssetLookup found;
  // Normalising makes paths readable and comparable as text: "/opt/bin/../share/molbane" becomes
  // "/opt/share/molbane", which the duplicate check below can match against another candidate.
  auto shown = [](const fs::path& dir) { return dir.lexically_normal().string(); };
  std::vector<std::string> candidates;
  const char* env = std::getenv("MOLBANE_ASSETS");
  if (!named.empty() || (env && *env)) {
    found.explicitFolder = true;
    // `named` wins over the variable, and a relative path is resolved against the working
    // directory, so the report shows the full place that was tried.
    candidates.push_back(shown(fs::absolute(named.empty() ? fs::path(env) : fs::path(named), ec)));
  } else {
    const fs::path program = programDir.empty() ? fs::path() : fs::absolute(programDir, ec);
#if defined(MOLBANE_BUILD_DIR) && defined(MOLBANE_SOURCE_DIR)
    // Compares the folders themselves rather than their spelling, so a build folder reached
    // through a symbolic link still matches.
    if (!program.empty() && fs::equivalent(program, MOLBANE_BUILD_DIR, ec))
      candidates.push_back(shown(fs::path(MOLBANE_SOURCE_DIR) / "assets"));
#endif
#ifdef MOLBANE_INSTALL_RELATIVE_ASSETS
    if (!program.empty()) candidates.push_back(shown(program / MOLBANE_INSTALL_RELATIVE_ASSETS));
#endif
#ifdef MOLBANE_INSTALL_ASSETS
    candidates.push_back(shown(MOLBANE_INSTALL_ASSETS));
#endif
  }
  for (const std::string& dir : candidates) {
    // Two candidates can be the same folder; it is tested and listed once.
    if (std::find(found.searched.begin(), found.searched.end(), dir) != found.searched.end()) continue;
    found.searched.push_back(dir);
    if (fs::is_directory(dir, ec)) {
      found.folder = dir;
      break;
    }
  }
  if (found.folder.empty()) return found;
  for (const std::string& file : required)
    if (!fs::is_regular_file(fs::path(found.folder) / file, ec)) found.missing.push_back(file);
  return found;
}

std::string Paths::UserData() {
  return g_userData.empty() ? HomeRelative("XDG_DATA_HOME", ".local/share") : g_userData;
}

void Paths::SetUserData(const std::string& dir) { g_userData = dir; }

std::string Paths::UserConfig() { return HomeRelative("XDG_CONFIG_HOME", ".config"); }

std::string Paths::UserDirsEntry(const std::string& fileText, const std::string& key, const std::string& home) {
  std::string found;
  std::istringstream lines(fileText);
  for (std::string line; std::getline(lines, line);) {
    // In a file with CRLF line ends the carriage return would otherwise hide the closing quote and
    // the entry would be rejected.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // The "=" is part of the comparison, so a longer key that merely begins with `key` does not
    // match. Spaces before the "=" are not accepted either.
    if (line.compare(start, key.size() + 1, key + "=") != 0) continue;
    std::string value = line.substr(start + key.size() + 1);
    // A lone quote is both first and last character, hence the minimum of two.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // With home "/home/u", "$HOME/Pictures" becomes "/home/u/Pictures". "$HOMEWORK/x" fails the
    // test on character 5 and is then dropped as a path that does not start with "/".
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
      continue;
    }
    found = value;  // the last entry wins, as when the file is read by a shell
  }
  return found;
}

std::string Paths::UserFolder(const std::string& key, const std::string& fallbackName) {
  if (const char* set = std::getenv(key.c_str()); set && *set) return set;
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv && *homeEnv ? homeEnv : "";
  std::string config;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) config = x;
  else if (!home.empty()) config = home + "/.config";
  std::string text;
  // `config` stays empty when neither XDG_CONFIG_HOME nor HOME is set, and the file is then not
  // tried. A missing file or unusable entry falls through to the fallback name.
  if (!config.empty() && ReadFile(config + "/user-dirs.dirs", text)) {
    if (std::string entry = UserDirsEntry(text, key, home); !entry.empty()) return entry;
  }
  return home.empty() ? std::string() : home + "/" + fallbackName;
}

bool Paths::EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Creating reports false for a folder that already exists, so the answer comes from looking at
  // the result. A plain file of that name gives false.
  return std::filesystem::is_directory(dir, ec);
}

bool Paths::ReadFile(const std::string& path, std::string& out) {
  // Read in large pieces into room made at the file's size (the dictionary and the templates
  // are read at every start); a file that changes size meanwhile is still read to its end.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string text;
  std::error_code ec;
  // The size is only a hint for reserving memory. When it is unknown or above 256 MiB nothing is
  // reserved and the text grows as pieces arrive.
  if (const uintmax_t size = std::filesystem::file_size(path, ec); !ec && size <= (256u << 20))
    text.reserve(static_cast<size_t>(size));
  char chunk[16384];
  while (const size_t got = std::fread(chunk, 1, sizeof chunk, f)) text.append(chunk, got);
  const bool ok = !std::ferror(f);  // a folder, for one, opens but cannot be read
  std::fclose(f);
  // `out` is replaced only after a complete read; on failure the caller's text stays as it was.
  if (ok) out = std::move(text);
  return ok;
}

}  // namespace engine
