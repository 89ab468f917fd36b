// The game as a player installs it: `cmake --install` of this build folder into a temporary
// prefix, the installed program run from another folder on the assets beside it (also after
// the install is moved), missing or incomplete assets stopping it before anything is written,
// a damaged asset reported while the game goes on, one version everywhere, the desktop entry
// and the AppStream metadata passing their validators, a man page with every switch of the
// help, the window's icon drawn like the desktop icon, and the Debian package holding exactly
// what the install holds. The build passes its folder and tools as MOLBANE_TEST_* definitions.
#ifdef MOLBANE_TEST_BUILD_DIR

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/run_command.h"
#include "engine/paths.h"
#include "engine/settings.h"
#include "ui/layout_helpers.h"

#ifdef MOLBANE_HAVE_SDL
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window_icon.h"
#endif

namespace {

namespace fs = std::filesystem;

const std::string kAppId = "com.qor.molbane";

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A shell command run in `cwd`.
Ran Shell(const std::string& command, const fs::path& cwd = "/") {
  return RunCommand("cd " + Quote(cwd.string()) + " && " + command);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  explicit TempDir(const std::string& name) {
    static int count = 0;
    path_ = fs::temp_directory_path() /
            ("molbane-install-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    fs::remove_all(path_);
    fs::create_directories(path_);
    path_ = fs::canonical(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& part) const { return path_ / part; }

 private:
  fs::path path_;
};

// The value of `key` in a desktop entry's text ("" when absent).
std::string DesktopValue(const std::string& entry, const std::string& key) {
  for (const std::string& line : Lines(entry))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// The program installed once per test process, from this build folder.
class InstalledGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new TempDir("prefix");
    prefix_ = root_->path() / "usr";
    const Ran ran = Shell(Quote(MOLBANE_TEST_CMAKE) + " --install " + Quote(MOLBANE_TEST_BUILD_DIR) + " --prefix " +
                          Quote(prefix_.string()));
    installLog_ = new std::string(ran.out);
    installed_ = ran.exitCode == 0;
  }
  static void TearDownTestSuite() {
    delete root_;
    delete installLog_;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install failed:\n" << *installLog_; }

  static fs::path Prefix() { return prefix_; }
  static fs::path Assets(const fs::path& prefix = prefix_) { return prefix / "share" / "molbane"; }
  // The installed program, with the caller's environment less any assets folder named in it
  // (`env` is put in after that: VAR=value ...).
  static std::string Program(const fs::path& prefix = prefix_, const std::string& env = "") {
    return "env -u MOLBANE_ASSETS " + env + " " + Quote((prefix / "bin" / "molbane").string());
  }
  // "1.2.3" from the first line of --version ("molbane 1.2.3").
  static std::string Version() {
    const Ran ran = Shell(Program() + " --version");
    const std::vector<std::string> lines = Lines(ran.out);
    return lines.empty() || lines[0].rfind("molbane ", 0) != 0 ? std::string("?") : lines[0].substr(8);
  }
  // A copy of the whole install, to damage or to move.
  static void CopyInstall(const fs::path& to) { fs::copy(prefix_, to, fs::copy_options::recursive); }

 private:
  static inline TempDir* root_ = nullptr;
  static inline fs::path prefix_;
  static inline std::string* installLog_ = nullptr;
  static inline bool installed_ = false;
};

TEST_F(InstalledGame, RunsFromAnotherFolderOnTheAssetsBesideItAlsoWhenMoved) {
  TempDir elsewhere("cwd"), moved("moved"), data("data");
  CopyInstall(moved / "opt");
  struct Case {
    const char* what;
    fs::path prefix;
  };
  const Case cases[] = {{"installed", Prefix()}, {"moved", moved / "opt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder it names is the install's own: not the source tree, not the build folder.
    const Ran version = Shell(Program(c.prefix) + " --version", elsewhere.path());
    ASSERT_EQ(version.exitCode, 0) << version.out;
    const std::vector<std::string> lines = Lines(version.out);
    ASSERT_EQ(lines.size(), 2u) << version.out;
    EXPECT_EQ(lines[0], "molbane " + Version());
    EXPECT_EQ(lines[1], "assets: " + Assets(c.prefix).string());

    const Ran run = Shell(Program(c.prefix) + " --headless --frames 5 --seed 1 --data-dir " + Quote(data.path().string()),
                          elsewhere.path());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(Contains(run.out, "frames: 5")) << run.out;
    EXPECT_FALSE(Contains(run.out, "[error]")) << run.out;
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite")) << "the game kept no progress in " << data.path();
  }
}

// Each case damages a fresh copy of the install (or names a folder that is not there) and
// starts a run that would write a store, a screenshot and a draw list: the program must stop
// with exit code 1 and a message naming the folder, having written none of them.
TEST_F(InstalledGame, MissingOrIncompleteAssetsStopTheGameBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> removed;  // under share/molbane; {""} removes the folder itself
    std::string args;                  // added to the run; {nowhere} is a folder that does not exist
    std::string env;                   // put before the program
    std::vector<std::string> named;    // pieces of the message; {assets}, {nowhere} as in the paths
  };
  const Case cases[] = {
      {"the main scene is gone", {"scenes/main.json"}, "", "", {"{assets}", "incomplete", "scenes/main.json"}},
      {"a sheet is gone", {"sheets/dictionary.tsv"}, "", "", {"{assets}", "1 file is missing", "sheets/dictionary.tsv"}},
      {"a folder of prefabs is gone", {"prefabs/Screens"}, "", "", {"{assets}", "files are missing", "prefabs/Screens/"}},
      {"the sheet checker on a missing sheet", {"sheets/text.tsv"}, "--check-sheets", "", {"{assets}", "sheets/text.tsv"}},
      {"the whole assets folder is gone", {""}, "", "", {"no assets found", "{assets}"}},
      {"--assets names a missing folder", {}, "--assets {nowhere}", "", {"{nowhere}", "does not exist"}},
      {"--assets names a file", {}, "--assets {assets}/settings.json", "", {"{assets}/settings.json", "is not a folder"}},
      {"MOLBANE_ASSETS names a missing folder", {}, "", "MOLBANE_ASSETS={nowhere}", {"{nowhere}", "does not exist"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir copy("damaged"), data("data"), out("out");
    const fs::path prefix = copy / "usr";
    CopyInstall(prefix);
    // Without its own assets an install falls back to the compiled-in prefix; this case
    // means something only where that folder does not exist.
    if (c.removed == std::vector<std::string>{""} && fs::exists(MOLBANE_TEST_INSTALLED_ASSETS)) continue;
    for (const std::string& part : c.removed) fs::remove_all(Assets(prefix) / part);
    auto fill = [&](std::string text) {
      for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{assets}", Assets(prefix).string()},
                                        {"{nowhere}", (copy / "nowhere").string()}})
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
      return text;
    };
    const Ran ran = Shell(Program(prefix, fill(c.env)) + " " + fill(c.args) + " --headless --frames 5 --data-dir " +
                          Quote(data.path().string()) + " --screenshot " + Quote((out / "shot.png").string()) +
                          " --dump " + Quote((out / "frame.txt").string()));
    EXPECT_EQ(ran.exitCode, 1) << ran.out;
    EXPECT_EQ(ran.out.rfind("molbane: ", 0), 0u) << ran.out;
    for (const std::string& piece : c.named) EXPECT_TRUE(Contains(ran.out, fill(piece))) << fill(piece) << "\n" << ran.out;
    EXPECT_TRUE(fs::is_empty(data.path())) << "written into the data folder";
    EXPECT_TRUE(fs::is_empty(out.path())) << "an output file was written";
  }
}

TEST_F(InstalledGame, DamagedAssetIsReportedAndTheGameGoesOn) {
  TempDir copy("damaged");
  const fs::path prefix = copy / "usr";
  CopyInstall(prefix);
  std::ofstream(Assets(prefix) / "prefabs/Screens/Canvas_Coin.json") << "{\"name\": broken";
  const Ran ran = Shell(Program(prefix) + " --headless --memory-store --frames 5");
  EXPECT_EQ(ran.exitCode, 0) << ran.out;
  EXPECT_TRUE(Contains(ran.out, "frames: 5")) << ran.out;
  EXPECT_TRUE(Contains(ran.out, "Canvas_Coin")) << "the damaged file is not reported:\n" << ran.out;
}

// One version: --version, the version label (the installed settings' app.version), the
// newest release of the AppStream metadata and the man page say the same.
TEST_F(InstalledGame, EveryPlaceShowsTheSameVersion) {
  const std::string version = Version();
  ASSERT_TRUE(std::regex_match(version, std::regex("[0-9]+(\\.[0-9]+)*"))) << version;

  engine::Paths::SetAssets(Assets().string());
  engine::Settings::Load();
  const std::string label = QorAutoVersion::VersionText();
  engine::Paths::SetAssets("");
  engine::Settings::Load();
  EXPECT_TRUE(label.ends_with(" Ver " + version)) << label;

  const std::string metainfo = ReadText(Prefix() / "share/metainfo" / (kAppId + ".metainfo.xml"));
  std::smatch release;
  ASSERT_TRUE(std::regex_search(metainfo, release, std::regex("<release version=\"([^\"]+)\""))) << metainfo;
  EXPECT_EQ(release[1], version) << "the newest <release> of the metainfo";

  const Ran man = Shell("zcat " + Quote((Prefix() / "share/man/man6/molbane.6.gz").string()));
  ASSERT_EQ(man.exitCode, 0) << man.out;
  EXPECT_TRUE(Contains(man.out, "\"molbane " + version + "\"")) << man.out.substr(0, 400);
}

TEST_F(InstalledGame, DesktopEntryIconsAndMetadataAreInPlaceAndValid) {
  const fs::path desktop = Prefix() / "share/applications" / (kAppId + ".desktop");
  const fs::path metainfo = Prefix() / "share/metainfo" / (kAppId + ".metainfo.xml");
  const Ran entryCheck = Shell("desktop-file-validate " + Quote(desktop.string()));
  ASSERT_NE(entryCheck.exitCode, 127) << "desktop-file-validate is missing: scripts/setup.sh --test installs it";
  EXPECT_EQ(entryCheck.exitCode, 0) << entryCheck.out;
  EXPECT_EQ(entryCheck.out, "") << "not even a hint";
  const Ran metaCheck = Shell("appstreamcli validate --no-net --pedantic " + Quote(metainfo.string()));
  ASSERT_NE(metaCheck.exitCode, 127) << "appstreamcli is missing: scripts/setup.sh --test installs it";
  EXPECT_EQ(metaCheck.exitCode, 0) << metaCheck.out;

  // The entry starts the installed program, shows the installed icon, and has its name in
  // each language of the game; the metadata launches this entry.
  const std::string entry = ReadText(desktop);
  EXPECT_TRUE(fs::exists(Prefix() / "bin" / DesktopValue(entry, "Exec"))) << DesktopValue(entry, "Exec");
  const std::string icon = DesktopValue(entry, "Icon");
  EXPECT_EQ(icon, kAppId);
  EXPECT_TRUE(fs::exists(Prefix() / "share/icons/hicolor/scalable/apps" / (icon + ".svg")));
  const std::string png = ReadText(Prefix() / "share/icons/hicolor/256x256/apps" / (icon + ".png"));
  ASSERT_GE(png.size(), 24u);
  auto bigEndian = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(bigEndian(16), 256u) << "width";
  EXPECT_EQ(bigEndian(20), 256u) << "height";
  EXPECT_EQ(DesktopValue(entry, "Name"), "Molbane");
  for (const char* lang : {"ko", "ja", "zh_CN"}) {
    const std::string name = DesktopValue(entry, std::string("Name[") + lang + "]");
    EXPECT_FALSE(name.empty()) << lang;
    EXPECT_NE(name, "Molbane") << lang;
  }
  EXPECT_EQ(DesktopValue(entry, "StartupWMClass"), kAppId) << "the window's class, which the game sets";
  const std::string meta = ReadText(metainfo);
  EXPECT_TRUE(Contains(meta, "<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"));
  EXPECT_TRUE(Contains(meta, "<content_rating type=\"oars-1.1\""));
  EXPECT_TRUE(Contains(meta, "<screenshot type=\"default\">"));
}

// Every switch the parser knows is in --help, and the man page, made from the help, has them all.
TEST_F(InstalledGame, HelpAndManPageListEverySwitch) {
  const std::string parser = ReadText(std::string(MOLBANE_SOURCE_DIR) + "/src/app/options.cpp");
  std::set<std::string> known;
  const std::regex compared("strcmp\\(a, \"(-[-a-z]+)\"\\)");
  for (auto it = std::sregex_iterator(parser.begin(), parser.end(), compared); it != std::sregex_iterator(); ++it)
    known.insert((*it)[1]);
  ASSERT_GE(known.size(), 20u) << "the parser's switches were not found in options.cpp";

  const Ran help = Shell(Program() + " --help");
  ASSERT_EQ(help.exitCode, 0) << help.out;
  Ran man = Shell("zcat " + Quote((Prefix() / "share/man/man6/molbane.6.gz").string()));
  ASSERT_EQ(man.exitCode, 0) << man.out;
  // As plain text: roff's escaped hyphens and font changes (\fB, \fR, \fI) taken out.
  man.out = std::regex_replace(std::regex_replace(man.out, std::regex("\\\\-"), "-"), std::regex("\\\\f[BRIP]"), " ");
  for (const std::string& option : known) {
    const std::regex listed("(^|[\\s,])" + option + "([\\s,]|$)");
    EXPECT_TRUE(std::regex_search(help.out, listed)) << option << " is missing from --help";
    EXPECT_TRUE(std::regex_search(man.out, listed)) << option << " is missing from the man page";
  }
}

#if MOLBANE_TEST_PACKAGE
// Every file under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

TEST_F(InstalledGame, DebianPackageHoldsWhatTheInstallHoldsWithItsDependencies) {
  TempDir out("package");
  const Ran made = Shell(Quote(MOLBANE_TEST_CPACK) + " --config " +
                         Quote(std::string(MOLBANE_TEST_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
                         Quote(out.path().string()));
  ASSERT_EQ(made.exitCode, 0) << made.out;
  std::string arch = Shell("dpkg --print-architecture").out;
  arch.erase(arch.find_last_not_of("\n") + 1);
  const fs::path deb = out / ("molbane_" + Version() + "_" + arch + ".deb");
  ASSERT_TRUE(fs::exists(deb)) << made.out;

  const Ran list = Shell("dpkg-deb -c " + Quote(deb.string()));
  ASSERT_EQ(list.exitCode, 0) << list.out;
  std::set<std::string> packaged;
  for (const std::string& line : Lines(list.out)) {
    if (line.empty() || line[0] != '-') continue;  // regular files only
    const size_t at = line.find("./usr/");
    ASSERT_NE(at, std::string::npos) << line;
    packaged.insert(line.substr(at + 6));
  }
  const std::set<std::string> installed = FilesUnder(Prefix());
  EXPECT_EQ(packaged, installed);
  for (const std::string& must : {std::string("bin/molbane"), std::string("share/molbane/settings.json"),
                                  std::string("share/molbane/scenes/main.json"),
                                  std::string("share/molbane/sheets/dictionary.tsv"),
                                  "share/applications/" + kAppId + ".desktop",
                                  "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
                                  "share/icons/hicolor/256x256/apps/" + kAppId + ".png",
                                  "share/metainfo/" + kAppId + ".metainfo.xml", std::string("share/man/man6/molbane.6.gz")})
    EXPECT_EQ(packaged.count(must), 1u) << must;

  const Ran fields = Shell("dpkg-deb -f " + Quote(deb.string()) + " Package Version Depends");
  EXPECT_TRUE(Contains(fields.out, "Package: molbane\n")) << fields.out;
  EXPECT_TRUE(Contains(fields.out, "Version: " + Version() + "\n")) << fields.out;
  // Read from the program's libraries, plus the font that Korean text needs.
  for (const char* dependency : {"libc6", "libsqlite3-0", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "fonts-nanum"})
    EXPECT_TRUE(std::regex_search(fields.out, std::regex(std::string("[ ,]") + dependency + "( |,|$)")))
        << dependency << " missing from\n"
        << fields.out;
}
#endif

#ifdef MOLBANE_HAVE_SDL
// The window's icon is drawn in code; it must stay the picture of packaging/com.qor.molbane.svg.
// Both are rendered at 64 px and compared pixel by pixel (colour weighted by coverage); the
// same measure between the drawing and the mirrored SVG shows that it tells pictures apart.
TEST(WindowIcon, IsTheDesktopIconDrawn) {
  constexpr int kSize = 64;
  std::vector<uint8_t> drawn;
  ASSERT_TRUE(platform::sdl::RenderToPixels(platform::sdl::WindowIconDrawing(kSize), kSize, kSize, drawn));
  TempDir dir("icon");
  const std::string svg = std::string(MOLBANE_SOURCE_DIR) + "/packaging/" + kAppId + ".svg";
  const fs::path png = dir / "icon.png";
  const Ran rendered = Shell("rsvg-convert --width 64 --height 64 --output " + Quote(png.string()) + " " + Quote(svg));
  ASSERT_EQ(rendered.exitCode, 0) << "rsvg-convert (librsvg2-bin, installed by scripts/setup.sh): " << rendered.out;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  const std::vector<uint8_t> vector(pixels, pixels + static_cast<size_t>(kSize) * kSize * 4);
  stbi_image_free(pixels);
  ASSERT_EQ(w, kSize);
  ASSERT_EQ(h, kSize);

  // Mean difference per channel, 0-255, of the premultiplied pixels; `mirror` flips the SVG's.
  auto difference = [&](bool mirror) {
    double sum = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const uint8_t* a = &drawn[(static_cast<size_t>(y) * kSize + x) * 4];
        const uint8_t* b = &vector[(static_cast<size_t>(y) * kSize + (mirror ? kSize - 1 - x : x)) * 4];
        for (int ch = 0; ch < 3; ++ch) sum += std::abs(a[ch] * a[3] / 255.0 - b[ch] * b[3] / 255.0);
        sum += std::abs(a[3] - b[3]);
      }
    return sum / (kSize * kSize * 4.0);
  };
  EXPECT_LT(difference(false), 2.0);  // about 0.3 where they agree; a recoloured apple alone is 4
  EXPECT_GT(difference(true), 20.0);
}
#endif

}  // namespace

#endif  // MOLBANE_TEST_BUILD_DIR
