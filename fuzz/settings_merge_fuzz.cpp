// The settings merge on an arbitrary user override: the shipped settings are read, then the
// user's `settings.json` (the fuzz input, written to a config folder of this process's own)
// is merged over them member by member, exactly as the game starts. Every key the game asks
// for must then answer, and a key the override does not reach keeps its shipped value.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/paths.h"
#include "engine/settings.h"
#include "fuzz_support.h"

namespace {

const char* const kKeysTheGameReads[] = {
    "app.version",    "links.store",     "links.storeSearch",   "links.home",          "links.naverCafe",
    "links.ttsPackage", "ads.appId",     "ads.banner",          "ads.interstitial",    "ads.rewardVideo",
    "ads.velmarGameId", "ads.velmarGameIdIos", "leaderboards.wordLevel", "leaderboards.score", "",
    ".",              "links.",          ".links",              "app.version.major"};

std::string g_overridePath;
std::string g_shippedVersion;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("molbane-fuzz-settings-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "molbane");
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  g_overridePath = engine::Paths::UserConfig() + "/settings.json";
  std::filesystem::remove(g_overridePath);
  engine::Settings::Load();
  g_shippedVersion = engine::Settings::String("app.version");
  FUZZ_CHECK(!g_shippedVersion.empty());
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(g_overridePath).parent_path().parent_path(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(g_overridePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Settings::Load();
  for (const char* key : kKeysTheGameReads) (void)engine::Settings::String(key, "fallback");
  FUZZ_CHECK(engine::Settings::All().is_object());
  // The override can only change "app.version" by naming "app" at its top level.
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find("app") == std::string::npos && text.find("\\u") == std::string::npos)
    FUZZ_CHECK(engine::Settings::String("app.version") == g_shippedVersion);
  return 0;
}
