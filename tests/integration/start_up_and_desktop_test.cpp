// The player's start-up flow and the desktop services of the game manager, on the real main
// scene: the title and, on a first run only, the starting-level choice; the share text on the
// clipboard; a screenshot written by the real run loop; word files imported through the game
// (the question's file, a file dropped on the window) keeping the previous list on bad input.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/dm.h"
#include "screens/center_messages.h"
#include "data/word_file.h"
#include "engine/paths.h"
#include "engine/os.h"
#include "engine/run_loop.h"
#include "integration/game_fixture.h"
#include "platform/headless/headless_backend.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_notice.h"
#include "screens/canvas_title.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "ui/confirm_windows.h"
#include "ui/floating_center_message.h"
#ifdef MOLBANE_HAVE_SDL
#include "platform/sdl/sdl_screenshot.h"
#endif

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, gone afterwards.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& what) {
    path = fs::temp_directory_path() / ("molbane-" + what + "-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
    return (path / name).string();
  }
};

// Records what the game puts on the clipboard.
struct ClipboardProbe : engine::OsServices {
  std::vector<std::string>* copied;
  explicit ClipboardProbe(std::vector<std::string>* c) : copied(c) {}
  void OpenUrl(const std::string&) override {}
  void Share(const std::string&, const std::string&) override {}
  std::string DownloadFolder() override { return folder; }
  bool CopyToClipboard(const std::string& text) override {
    copied->push_back(text);
    return true;
  }
  std::string folder;
};

// A player's run: the game starts at the title.
class StartUp : public GameFixture {
 protected:
  void SetUp() override {}
  void TearDown() override {
    engine::Os::Install(nullptr);
    GameFixture::TearDown();
  }
  // Boots with the title and returns once it waits for a touch.
  void BootAtTitle() {
    launch.titleAtStart = true;
    GM::launch = launch;
    world->screenWidth = 540;
    world->screenHeight = 960;
    engine::Prefs::Install(store);
    GM::state = QOR::Nothing;
    QOR::QorEscControl::_Clear();
    engine::Random::InitState(3);
    engine::InstallWorld2D(*world);
    engine::InstallUi(*world);
    ASSERT_TRUE(engine::Resources::LoadScene("scenes/main.json"));
    ASSERT_TRUE(RunUntil([] { return Canvas_Title::inst() && Canvas_Title::inst()->IsShow(); }, 2));
    gm = GM::inst();
  }
  void RebootAtTitle() {
    gm = nullptr;
    world.reset();
    GameFixture::TearDown();
    world = std::make_unique<engine::World>();
    BootAtTitle();
  }
  static bool InLobby() { return GM::inst() && GM::inst()->CurrentFlow() == QOR::GameFlow::Lobby; }
  // The question after the first level choice (whether rounds bring back missed words), or null.
  Canvas_ConfirmWindow_Simple_Small* ReviewQuestion() {
    std::vector<Canvas_ConfirmWindow_Simple_Small*> all;
    for (const auto& root : world->Roots()) root->GetComponentsInChildren(all);
    for (auto* w : all)
      if (w->Text_Content && w->Text_Content->text == gm->GetText("Txid_LearnOpt_OfferContent")) return w;
    return nullptr;
  }
};

TEST_F(StartUp, FirstRunChoosesTheStartingLevelAndASecondRunGoesStraightToTheLobby) {
  BootAtTitle();
  // A touch during the 1.5 s intro does nothing.
  Frame();
  EXPECT_FALSE(Press("Button_Mask"));
  Canvas_Title::inst()->ON_TouchToStart();
  Step(0.6f);
  EXPECT_TRUE(Canvas_Title::inst()->IsShow());
  ASSERT_TRUE(PressWhenReady("Button_Mask", 3));
  ASSERT_TRUE(RunUntil([] { return Canvas_Init::inst()->IsShow(); }, 2)) << "a new record chooses its level";
  EXPECT_FALSE(InLobby());
  EXPECT_FALSE(Canvas_Title::inst()->IsShow());

  // Select with nothing chosen does nothing; then the second level, cancelled, then confirmed.
  ASSERT_TRUE(PressWhenReady("QorButton_Select"));
  Step(0.5f);
  EXPECT_EQ(Canvas_Init::inst()->selectedLevel, -1);
  ASSERT_TRUE(Press("Toggle_Level2"));
  ASSERT_TRUE(Press("QorButton_Select"));
  EXPECT_EQ(Canvas_Init::inst()->selectedLevel, 1000);
  ASSERT_TRUE(PressWhenReady("Button_A"));  // "Cancle"
  Step(0.5f);
  EXPECT_TRUE(Canvas_Init::inst()->IsShow());
  ASSERT_TRUE(PressWhenReady("QorButton_Select"));
  ASSERT_TRUE(PressWhenReady("Button_B"));  // "Ok"
  // Then, once, whether rounds should bring back the words the learner misses: "Yes".
  ASSERT_TRUE(RunUntil([this] { return ReviewQuestion() != nullptr; }, 2));
  ASSERT_TRUE(StoredRecord().has_value()) << "the choice is stored at once";
  EXPECT_EQ((*StoredRecord())["_wordLevel"], 1000);
  Step(0.5f);
  EXPECT_FALSE(InLobby()) << "the lobby waits for the answer";
  ASSERT_TRUE(PressWhenReady("Button_B"));
  ASSERT_TRUE(RunUntil(InLobby, 3));
  Step(0.1f);
  EXPECT_FALSE(Canvas_Init::inst()->IsShow());
  EXPECT_EQ(ReviewQuestion(), nullptr);
  EXPECT_EQ(gm->playerInfo._wordLevel, 1000);
  EXPECT_TRUE(gm->playerInfo.m_Learn_ReviewByHistory);
  EXPECT_EQ((*StoredRecord())["m_Learn_ReviewByHistory"], true) << "the answer is stored at once";
  EXPECT_EQ((*StoredRecord())["m_Learn_ReviewOffered"], true);
  // The first entry after the title shows the notice of this version.
  EXPECT_TRUE(Canvas_Notice::inst()->IsShow());

  RebootAtTitle();
  ASSERT_TRUE(PressWhenReady("Button_Mask", 3));
  ASSERT_TRUE(RunUntil(InLobby, 3));
  Step(0.1f);
  EXPECT_FALSE(Canvas_Init::inst()->IsShow()) << "a later run does not ask again";
  EXPECT_EQ(ReviewQuestion(), nullptr);
  EXPECT_FALSE(Canvas_Notice::inst()->IsShow()) << "the notice shows once per version";
  EXPECT_EQ(gm->playerInfo._wordLevel, 1000);
  EXPECT_TRUE(gm->playerInfo.m_Learn_ReviewByHistory);
}

TEST_F(StartUp, TheReviewQuestionClosedWithoutAnAnswerIsANoAndARecordFromBeforeItIsNotAsked) {
  BootAtTitle();
  ASSERT_TRUE(PressWhenReady("Button_Mask", 3));
  ASSERT_TRUE(RunUntil([] { return Canvas_Init::inst()->IsShow(); }, 2));
  ASSERT_TRUE(PressWhenReady("Toggle_Level1"));
  ASSERT_TRUE(PressWhenReady("QorButton_Select"));
  ASSERT_TRUE(PressWhenReady("Button_B"));  // "Ok"
  ASSERT_TRUE(RunUntil([this] { return ReviewQuestion() != nullptr && ReviewQuestion()->IsCanInput(); }, 2));
  ReviewQuestion()->InternalEscClose();  // closed as the back key closes it: no answer
  ASSERT_TRUE(RunUntil(InLobby, 3));
  EXPECT_FALSE(gm->playerInfo.m_Learn_ReviewByHistory);
  EXPECT_EQ((*StoredRecord())["m_Learn_ReviewOffered"], true) << "asked once is asked";

  // A record kept from before the option: its level is chosen, so the title leads to the lobby.
  store = std::make_shared<engine::MemoryStore>();
  store->SetString(QOR::PlayerInfo::saveKey, "{\"_wordLevel\": 500}");
  RebootAtTitle();
  ASSERT_TRUE(PressWhenReady("Button_Mask", 3));
  ASSERT_TRUE(RunUntil(InLobby, 3));
  Step(0.5f);
  EXPECT_EQ(ReviewQuestion(), nullptr);
  EXPECT_FALSE(Canvas_Init::inst()->IsShow());
  EXPECT_FALSE(gm->playerInfo.m_Learn_ReviewOffered);
  EXPECT_FALSE(gm->playerInfo.m_Learn_ReviewByHistory);
}

TEST_F(StartUp, ShareTextGoesToTheClipboardWithACentreMessage) {
  Boot();
  std::vector<std::string> copied;
  engine::Os::Install(std::make_unique<ClipboardProbe>(&copied));
  ASSERT_TRUE(PressWhenReady("Button_Share"));
  ASSERT_EQ(copied.size(), 1u);
  const std::string link = DM::STR_ShareLink();
  EXPECT_NE(copied[0].find("\n" + link), std::string::npos) << copied[0];
  EXPECT_NE(copied[0].find(Screens::DicRecord(gm->playerInfo._wordLevel)->id), std::string::npos) << "the next word";
  EXPECT_EQ(CenterMessagesWith(gm->GetText("Txid_Ui_ShareCopied")), 1);

  // Without a clipboard (a headless run) the share is only handed on and logged.
  engine::Os::Install(nullptr);
  ASSERT_TRUE(PressWhenReady("Button_Share"));
  EXPECT_EQ(engine::Os::LastRequest().rfind("share ", 0), 0u) << engine::Os::LastRequest();
  EXPECT_EQ(CenterMessagesWith(gm->GetText("Txid_Ui_ShareCopied")), 1);
}

TEST_F(StartUp, WordFilesThroughTheGameKeepThePreviousListOnBadInput) {
  Boot();
  TempDir dir("game-words");
  std::vector<std::string> copied;
  auto probe = std::make_unique<ClipboardProbe>(&copied);
  probe->folder = dir.path.string();
  engine::Os::Install(std::move(probe));
  auto settle = [&] { return RunUntil([&] { return !gm->IsImportingWords(); }, 5); };

  // The options' question reads a.txt in the download folder.
  dir.File("a.txt", "apple\t사과\nbook\t책\ncat\t고양이\n");
  gm->ReadCustomFile();
  ASSERT_TRUE(settle());
  ASSERT_EQ(gm->customWords.size(), 3u);
  EXPECT_EQ(CenterMessagesWith(Screens::FormatText(gm->GetText("Txid_Ui_WordFileRead"), {"3"})), 1);
  const std::string stored = engine::Prefs::GetString("UserWordDatas");
  ASSERT_FALSE(stored.empty());
  Step(4);

  struct Bad {
    const char* what;
    std::string path;
    const char* reason;
    std::string filled;  // what the reason's {0} shows
  };
  const Bad bad[] = {
      {"empty", dir.File("empty.txt", ""), "Txid_Ui_WordFileEmpty", ""},
      {"binary", dir.File("b.bin", std::string("\0\1\2\3", 4)), "Txid_Ui_WordFileBinary", ""},
      {"a folder", dir.path.string(), "Txid_Ui_WordFileFolder", dir.path.filename().string()},
      {"another encoding", dir.File("l.txt", "caf\xE9\tcoffee\n"), "Txid_Ui_WordFileNotUtf8", "1"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    gm->ImportWordFile(b.path);
    ASSERT_TRUE(settle());
    EXPECT_EQ(gm->customWords.size(), 3u) << "the list there was stays";
    EXPECT_EQ(engine::Prefs::GetString("UserWordDatas"), stored);
    EXPECT_EQ(CenterMessagesWith("Can not Open File"), 1);
    const std::string reason = Screens::FormatText(gm->GetText(b.reason), {b.filled});
    EXPECT_EQ(CenterMessagesWith(reason), 1) << reason;
    Step(4);
  }

  // A file dropped on the window is read the same way.
  const std::string dropped = dir.File("mine.txt", "sun\t해\n");
  engine::InputEvent drop;
  drop.type = engine::InputEvent::Type::FileDrop;
  drop.text = dropped;
  world->input().Feed(drop);
  Frame();
  ASSERT_TRUE(settle());
  ASSERT_EQ(gm->customWords.size(), 1u);
  EXPECT_EQ(gm->customWords[0].id, "sun");
  EXPECT_EQ(StoredCustomWords().size(), 1u);
}

#ifdef MOLBANE_HAVE_SDL
// The screenshot service through the real run loop and backend: the frame after the request is
// written as a PNG into the pictures folder's Molbane folder, and the player is told where.
TEST_F(StartUp, ScreenshotIsWrittenIntoThePicturesFolder) {
  Boot();
  TempDir dir("pictures");
  setenv("XDG_PICTURES_DIR", dir.path.c_str(), 1);
  engine::Os::SetFrameWriter([](const engine::DrawList& frame, const std::string& path) {
    return platform::sdl::WriteScreenshot(frame, frame.width, frame.height, path);
  });
  platform::HeadlessBackend backend(540, 960, 1 / 60.0);
  engine::RunOptions run;
  run.frames = 10;
  run.fixedStep = 1 / 60.0;
  run.afterFrame = [&](int64_t frame) {
    if (frame == 3) gm->ScrrenShot();
  };
  engine::Run(*world, backend, run);
  std::vector<fs::path> shots;
  for (const auto& e : fs::directory_iterator(dir.path / "Molbane")) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].extension(), ".png");
  EXPECT_EQ(shots[0].filename().string().rfind("Cinderholm ", 0), 0u) << shots[0];
  std::ifstream png(shots[0], std::ios::binary);
  std::string head(24, '\0');
  png.read(head.data(), 24);
  EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1A\n");
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
           (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
  };
  EXPECT_EQ(be32(16), 540u);
  EXPECT_EQ(be32(20), 960u);
  const std::string saved = gm->GetText("Txid_Ui_ScreenshotSaved");
  EXPECT_EQ(CenterMessagesWith(saved.substr(0, saved.find('{'))), 1);

  // A pictures folder that cannot be written: the player is told and nothing is written.
  const std::string blocker = dir.File("not-a-folder", "x");
  setenv("XDG_PICTURES_DIR", blocker.c_str(), 1);
  gm->ScrrenShot();
  run.afterFrame = nullptr;
  engine::Run(*world, backend, run);
  const std::string failed = gm->GetText("Txid_Ui_ScreenshotFailed");
  EXPECT_EQ(CenterMessagesWith(failed.substr(0, failed.find('{'))), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2) << "Molbane and the blocker only";
  unsetenv("XDG_PICTURES_DIR");
  engine::Os::SetFrameWriter(nullptr);
}
#endif

TEST(UserDirs, TheFolderOfAUserDirsEntry) {
  const std::string file =
      "# written by xdg-user-dirs-update\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\r\n"
      "XDG_MUSIC_DIR=\"/srv/music\"\n"
      "XDG_VIDEOS_DIR=\"Videos\"\n"
      "XDG_DESKTOP_DIR=$HOME/Desktop\n";
  struct Case {
    const char* key;
    const char* folder;
  };
  for (const Case& c : {Case{"XDG_PICTURES_DIR", "/home/ji/Bilder"}, Case{"XDG_DOWNLOAD_DIR", "/home/ji/Downloads"},
                        Case{"XDG_MUSIC_DIR", "/srv/music"}, Case{"XDG_VIDEOS_DIR", ""}, Case{"XDG_DESKTOP_DIR", ""},
                        Case{"XDG_TEMPLATES_DIR", ""}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(engine::Paths::UserDirsEntry(file, c.key, "/home/ji"), c.folder);
  }
}

// The run loop ends after the frame in which the game asked to quit, only where it may.
TEST(RunLoop, EndsOnTheGamesQuitRequestWhereTheProgramCanQuit) {
  engine::World world;
  platform::HeadlessBackend backend(100, 100, 0.01);
  engine::RunOptions run;
  run.frames = 50;
  run.fixedStep = 0.01;
  run.afterFrame = [](int64_t frame) {
    if (frame == 5) engine::Os::RequestQuit();
  };
  engine::Os::SetCanQuit(false);
  EXPECT_EQ(engine::Run(world, backend, run), 50) << "a request is ignored where quitting is not offered";
  engine::Os::SetCanQuit(true);
  EXPECT_EQ(engine::Run(world, backend, run), 5);
  engine::Os::SetCanQuit(false);
  EXPECT_FALSE(engine::Os::QuitRequested());
}

}  // namespace
