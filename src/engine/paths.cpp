#include "engine/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
std::string g_assets;
std::string g_userData;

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

std::string Paths::UserData() {
  return g_userData.empty() ? HomeRelative("XDG_DATA_HOME", ".local/share") : g_userData;
}

void Paths::SetUserData(const std::string& dir) { g_userData = dir; }

std::string Paths::UserConfig() { return HomeRelative("XDG_CONFIG_HOME", ".config"); }

bool Paths::EnsureDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

bool Paths::ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace engine
