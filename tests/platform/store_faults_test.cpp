// The SQLite store when the disk will not cooperate: a lock held by another process, a full
// disk, a file or folder that cannot be written, a data folder that is a file. Faults come
// from a real second process, real file permissions, or a thin VFS registered over SQLite's
// own that fails writes and locks on demand. In every case nothing the player had is lost,
// the error log says what happened (also with the debug log switched off), and the game
// tells the player once that progress cannot be saved.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_autoplay.h"
#include "board/molbane.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "engine/world2d/world2d.h"
#include "game/gm.h"
#include "platform/store/sqlite_store.h"
#include "progress/player_info.h"
#include "ui/floating_center_message.h"
#include "ui/qor_esc_control.h"

namespace {
namespace fs = std::filesystem;
using platform::SqliteStore;
using Mode = SqliteStore::Mode;
using QOR::PlayerInfo;

// ---- a VFS over SQLite's default one that fails on demand -------------------------------------

struct Faults {
  bool full = false;       // every write fails: the disk is full
  int commitsLeft = -1;    // when >= 0: room for that many more commits, then the disk is full
  bool locked = false;     // another program holds the write lock
  bool readOnly = false;   // database files open for reading only
};
Faults g_faults;

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default VFS's file, right after this struct
  bool wal;
};

sqlite3_vfs* g_defaultVfs = nullptr;
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int FaultWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
  if (g_faults.full || g_faults.commitsLeft == 0) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), data, n, offset);
}
// A commit ends with a sync of the write-ahead journal (synchronous=FULL).
int FaultSync(sqlite3_file* f, int flags) {
  const int rc = Real(f)->pMethods->xSync(Real(f), flags);
  if (rc == SQLITE_OK && reinterpret_cast<FaultFile*>(f)->wal && g_faults.commitsLeft > 0) --g_faults.commitsLeft;
  return rc;
}
int FaultLock(sqlite3_file* f, int level) {
  if (g_faults.locked && level >= SQLITE_LOCK_RESERVED) return SQLITE_BUSY;
  return Real(f)->pMethods->xLock(Real(f), level);
}
// In WAL mode a writer takes an exclusive lock in the shared-memory file.
int FaultShmLock(sqlite3_file* f, int offset, int n, int flags) {
  if (g_faults.locked && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE)) return SQLITE_BUSY;
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}

const sqlite3_io_methods kFaultMethods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), d, n, o); },
    FaultWrite,
    [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
    FaultSync,
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    FaultLock,
    [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    },
    FaultShmLock,
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), o, n, out); },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); },
};

int FaultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->wal = (flags & SQLITE_OPEN_WAL) != 0;
  if (g_faults.readOnly && (flags & SQLITE_OPEN_MAIN_DB))
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  const int rc = g_defaultVfs->xOpen(g_defaultVfs, name, f->real, flags, outFlags);
  file->pMethods = f->real->pMethods ? &kFaultMethods : nullptr;
  return rc;
}

sqlite3_vfs MakeFaultVfs(sqlite3_vfs* base) {
  sqlite3_vfs v{};
  v.iVersion = 2;
  v.szOsFile = static_cast<int>(sizeof(FaultFile)) + base->szOsFile;
  v.mxPathname = base->mxPathname;
  v.zName = "molbane-faults";
  v.xOpen = FaultOpen;
  v.xDelete = [](sqlite3_vfs*, const char* n, int s) { return g_defaultVfs->xDelete(g_defaultVfs, n, s); };
  v.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) { return g_defaultVfs->xAccess(g_defaultVfs, n, f, o); };
  v.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
    return g_defaultVfs->xFullPathname(g_defaultVfs, n, size, out);
  };
  v.xDlOpen = [](sqlite3_vfs*, const char* n) { return g_defaultVfs->xDlOpen(g_defaultVfs, n); };
  v.xDlError = [](sqlite3_vfs*, int n, char* m) { g_defaultVfs->xDlError(g_defaultVfs, n, m); };
  v.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return g_defaultVfs->xDlSym(g_defaultVfs, h, s); };
  v.xDlClose = [](sqlite3_vfs*, void* h) { g_defaultVfs->xDlClose(g_defaultVfs, h); };
  v.xRandomness = [](sqlite3_vfs*, int n, char* out) { return g_defaultVfs->xRandomness(g_defaultVfs, n, out); };
  v.xSleep = [](sqlite3_vfs*, int us) { return g_defaultVfs->xSleep(g_defaultVfs, us); };
  v.xCurrentTime = [](sqlite3_vfs*, double* t) { return g_defaultVfs->xCurrentTime(g_defaultVfs, t); };
  v.xGetLastError = [](sqlite3_vfs*, int n, char* m) { return g_defaultVfs->xGetLastError(g_defaultVfs, n, m); };
  v.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return g_defaultVfs->xCurrentTimeInt64(g_defaultVfs, t); };
  return v;
}

sqlite3_vfs g_faultVfs;

// While alive, this thread is held to file permissions as any user is. Tests often run as
// root, and root writes to read-only files and folders.
class HeldToFilePermissions {
 public:
  HeldToFilePermissions() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct now[2];
    std::memcpy(now, saved_, sizeof now);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_FOWNER}) now[cap / 32].effective &= ~(1u << (cap % 32));
    changed_ = syscall(SYS_capset, &header_, now) == 0;
  }
  ~HeldToFilePermissions() {
    if (changed_) syscall(SYS_capset, &header_, saved_);
  }
  HeldToFilePermissions(const HeldToFilePermissions&) = delete;
  HeldToFilePermissions& operator=(const HeldToFilePermissions&) = delete;

  // True when a write-protected file really cannot be opened for writing now.
  static bool Enforced(const std::string& dir) {
    const std::string probe = dir + "/probe";
    std::ofstream(probe) << "x";
    chmod(probe.c_str(), 0444);
    const int fd = open(probe.c_str(), O_WRONLY);
    if (fd >= 0) close(fd);
    std::error_code ec;
    fs::remove(probe, ec);
    return fd < 0;
  }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

// Error lines as they reach the log, with the debug log switched off as it is for players.
class ErrorsWithLogOff {
 public:
  ErrorsWithLogOff() : wasEnabled_(engine::Log::Enabled()) {
    engine::Log::SetEnabled(false);
    engine::Log::SetSink([this](engine::LogLevel level, const std::string& m) {
      if (level == engine::LogLevel::Error) text_ += m + "\n";
    });
  }
  ~ErrorsWithLogOff() {
    engine::Log::SetSink({});
    engine::Log::SetEnabled(wasEnabled_);
  }
  bool Contains(const std::string& piece) const { return text_.find(piece) != std::string::npos; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool wasEnabled_;
};

// ---- progress in a file ---------------------------------------------------------------------

struct Progress {
  int level = 0;
  int apples = 0;
  bool operator==(const Progress& o) const { return level == o.level && apples == o.apples; }
};
std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << "level " << p.level << ", " << p.apples << " apples";
}

// Saves a record as the game does, through the installed store.
void SaveProgress(Progress p) {
  PlayerInfo info;
  info._wordLevel = p.level;
  info._apple = p.apples;
  QOR::SavePlayerData(info);
}

// What the game loads from the installed store.
Progress LoadProgress() {
  PlayerInfo info;
  QOR::LoadPlayerData(info, nullptr);
  return {info._wordLevel, info._apple};
}

void WriteProgressFile(const std::string& file, Progress p) {
  engine::Prefs::Install(std::make_shared<SqliteStore>(file));
  SaveProgress(p);
  engine::Prefs::Install(nullptr);
}

// The record's level and the "Apple" key as a separate reader finds them in the file.
Progress StoredInFile(const std::string& file) {
  Progress p{-1, -1};
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (key == PlayerInfo::appleKey) p.apples = sqlite3_column_int(st, 1);
        if (key == PlayerInfo::saveKey) {
          PlayerInfo info;
          info.FromJsonText(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
          p.level = info._wordLevel;
        }
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return p;
}

// Names, sizes and content hashes of a folder's files: what "left as it is" compares.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[e.path().filename().string()] =
        std::to_string(bytes.str().size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes.str()));
  }
  return files;
}

// ---- the fixture ------------------------------------------------------------------------------

class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    g_faults = Faults{};
    g_defaultVfs = sqlite3_vfs_find(nullptr);
    g_faultVfs = MakeFaultVfs(g_defaultVfs);
    ASSERT_EQ(sqlite3_vfs_register(&g_faultVfs, 1), SQLITE_OK);
    dir = (fs::temp_directory_path() / ("molbane-faults-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir + "/prefs.sqlite";
  }
  void TearDown() override {
    engine::Prefs::Install(nullptr);
    g_faults = Faults{};
    sqlite3_vfs_unregister(&g_faultVfs);
    sqlite3_vfs_register(g_defaultVfs, 1);
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) chmod(e.path().c_str(), 0755);
    chmod(dir.c_str(), 0755);
    fs::remove_all(dir, ec);
  }

  std::string dir, file;
};

// ---- writes that fail ---------------------------------------------------------------------------

struct WriteFault {
  const char* name;
  void (*inject)();
  const char* sqliteSays;
};

TEST_F(StoreFaults, AFailedWriteLosesNothingIsLoggedAndIsRetried) {
  const WriteFault cases[] = {
      {"full disk", [] { g_faults.full = true; }, "database or disk is full"},
      {"locked by another program", [] { g_faults.locked = true; }, "database is locked"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    auto store = std::make_shared<SqliteStore>(file, SqliteStore::Options{200, 1000});
    engine::Prefs::Install(store);
    SaveProgress({250, 90});
    ASSERT_TRUE(store->CanSave());

    ErrorsWithLogOff log;
    c.inject();
    SaveProgress({251, 93});
    engine::Prefs::SetInt("Apple", 94);
    // The run goes on with what was written; the file keeps the last whole save.
    EXPECT_EQ(LoadProgress(), (Progress{251, 94}));
    EXPECT_EQ(StoredInFile(file), (Progress{250, 90}));
    EXPECT_FALSE(store->CanSave());
    EXPECT_TRUE(log.Contains(c.sqliteSays)) << log.Text();
    EXPECT_TRUE(log.Contains("'" + std::string(PlayerInfo::saveKey) + "'")) << log.Text();
    EXPECT_TRUE(engine::Prefs::TakeCannotSaveNotice());
    EXPECT_FALSE(engine::Prefs::TakeCannotSaveNotice());  // once

    // Once the disk takes writes again, everything kept is stored together.
    g_faults = Faults{};
    engine::Prefs::Save();
    EXPECT_TRUE(store->CanSave());
    EXPECT_EQ(StoredInFile(file), (Progress{251, 94}));
    engine::Prefs::Install(nullptr);
  }
}

TEST_F(StoreFaults, TheRecordAndTheApplesAreStoredTogetherOrNotAtAll) {
  auto store = std::make_shared<SqliteStore>(file);
  engine::Prefs::Install(store);
  SaveProgress({300, 50});
  g_faults.full = true;
  SaveProgress({301, 53});
  EXPECT_EQ(StoredInFile(file), (Progress{300, 50}));
  // Room for exactly one more commit: the save takes it whole.
  g_faults = Faults{};
  g_faults.commitsLeft = 1;
  SaveProgress({302, 56});
  EXPECT_EQ(StoredInFile(file), (Progress{302, 56}));
  EXPECT_TRUE(store->CanSave());
}

// ---- a store held by another process -----------------------------------------------------------

// A child process that opens the store, takes an exclusive lock and keeps it for `seconds`.
// Returns once the lock is held.
pid_t HoldLock(const std::string& file, double seconds) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                    "INSERT OR REPLACE INTO kv (key, kind, value) VALUES ('held', 1, 1);",
                                nullptr, nullptr, nullptr);
    const char status = rc == SQLITE_OK ? 'y' : 'n';
    if (write(ready[1], &status, 1) != 1) _exit(1);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    _exit(0);  // the lock goes with the process
  }
  close(ready[1]);
  char status = 'n';
  if (read(ready[0], &status, 1) != 1) status = 'n';
  close(ready[0]);
  if (status != 'y') {
    waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

TEST_F(StoreFaults, AStoreLockedForAFewSecondsIsWaitedFor) {
  WriteProgressFile(file, {321, 77});
  const pid_t holder = HoldLock(file, 3.0);
  ASSERT_GT(holder, 0);
  ErrorsWithLogOff log;
  auto store = std::make_shared<SqliteStore>(file);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(store->StoreMode(), Mode::ReadWrite) << log.Text();
  engine::Prefs::Install(store);
  EXPECT_EQ(LoadProgress(), (Progress{321, 77}));
  EXPECT_FALSE(log.Contains("moved aside")) << log.Text();
  EXPECT_EQ(Snapshot(dir).count("prefs.sqlite"), 1u);
  for (const auto& [name, bytes] : Snapshot(dir)) EXPECT_EQ(name.find(".broken-"), std::string::npos) << name;
}

TEST_F(StoreFaults, AStoreLockedLongerThanTheWaitIsReadAndLeftAsItIs) {
  WriteProgressFile(file, {321, 77});
  const pid_t holder = HoldLock(file, 2.0);
  ASSERT_GT(holder, 0);
  ErrorsWithLogOff log;
  {
    auto store = std::make_shared<SqliteStore>(file, SqliteStore::Options{200, 600});
    EXPECT_EQ(store->StoreMode(), Mode::ReadOnly);
    EXPECT_FALSE(store->CanSave());
    EXPECT_TRUE(log.Contains("database is locked")) << log.Text();
    EXPECT_TRUE(log.Contains("left as it is")) << log.Text();
    // The run plays on from memory, starting from what the file held.
    engine::Prefs::Install(store);
    EXPECT_EQ(LoadProgress(), (Progress{321, 77}));
    SaveProgress({322, 80});
    EXPECT_EQ(LoadProgress(), (Progress{322, 80}));
    engine::Prefs::Install(nullptr);
  }
  waitpid(holder, nullptr, 0);
  EXPECT_FALSE(log.Contains("moved aside")) << log.Text();
  // The next start finds the player's progress where it was.
  EXPECT_EQ(StoredInFile(file), (Progress{321, 77}));
  for (const auto& [name, bytes] : Snapshot(dir)) EXPECT_EQ(name.find(".broken-"), std::string::npos) << name;
}

// ---- stores that cannot be written ---------------------------------------------------------------

struct Unwritable {
  const char* name;
  std::function<std::string(const std::string& dir)> prepare;  // returns the store file to open
  Mode mode;
  int levelRead;  // 0: nothing to read
  const char* logSays;
};

TEST_F(StoreFaults, AStoreThatCannotBeWrittenIsReadAndLeftAsItIs) {
  HeldToFilePermissions asAnyUser;
  if (!HeldToFilePermissions::Enforced(dir)) GTEST_SKIP() << "file permissions are not enforced for this process";
  const Unwritable cases[] = {
      {"file opened read-only by the system",
       [](const std::string& d) {
         WriteProgressFile(d + "/prefs.sqlite", {321, 77});
         g_faults.readOnly = true;
         return d + "/prefs.sqlite";
       },
       Mode::ReadOnly, 321, "cannot be written"},
      {"write-protected file",
       [](const std::string& d) {
         WriteProgressFile(d + "/prefs.sqlite", {321, 77});
         chmod((d + "/prefs.sqlite").c_str(), 0444);
         return d + "/prefs.sqlite";
       },
       Mode::ReadOnly, 321, "cannot be written"},
      {"write-protected folder",
       [](const std::string& d) {
         WriteProgressFile(d + "/prefs.sqlite", {321, 77});
         chmod(d.c_str(), 0555);
         return d + "/prefs.sqlite";
       },
       Mode::ReadOnly, 321, "cannot be written"},
      {"write-protected folder without a store",
       [](const std::string& d) {
         chmod(d.c_str(), 0555);
         return d + "/prefs.sqlite";
       },
       Mode::MemoryOnly, 0, "cannot be opened"},
      {"data folder that is a file",
       [](const std::string& d) {
         std::ofstream(d + "/data") << "a file where the data folder should be";
         return d + "/data/prefs.sqlite";
       },
       Mode::MemoryOnly, 0, "is not a folder"},
      {"damaged store in a write-protected folder",
       [](const std::string& d) {
         std::ofstream(d + "/prefs.sqlite") << "this is not a database, just some text that is long enough......";
         chmod(d.c_str(), 0555);
         return d + "/prefs.sqlite";
       },
       Mode::MemoryOnly, 0, "cannot be moved aside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_faults = Faults{};
    chmod(dir.c_str(), 0755);
    for (const auto& e : fs::directory_iterator(dir)) {
      chmod(e.path().c_str(), 0644);
      fs::remove_all(e.path());
    }
    const std::string storeFile = c.prepare(dir);
    const auto before = Snapshot(dir);
    {
      ErrorsWithLogOff log;
      auto store = std::make_shared<SqliteStore>(storeFile);
      EXPECT_EQ(store->StoreMode(), c.mode) << log.Text();
      EXPECT_FALSE(store->CanSave());
      EXPECT_TRUE(log.Contains(c.logSays)) << log.Text();
      EXPECT_FALSE(log.Contains("was moved aside")) << log.Text();
      EXPECT_FALSE(log.Contains("fresh store")) << log.Text();
      engine::Prefs::Install(store);
      if (c.levelRead) EXPECT_EQ(LoadProgress(), (Progress{c.levelRead, 77}));
      EXPECT_TRUE(engine::Prefs::TakeCannotSaveNotice());
      // The run goes on and reads back what it wrote.
      SaveProgress({400, 12});
      EXPECT_EQ(LoadProgress(), (Progress{400, 12}));
      engine::Prefs::Install(nullptr);
    }
    EXPECT_EQ(Snapshot(dir), before);
  }
}

// ---- the player is told ----------------------------------------------------------------------

// The real main scene on a given store, with a manual clock.
class StoreFaultsInGame : public StoreFaults {
 protected:
  static constexpr float kFrame = 1 / 60.0f;

  void Boot(std::shared_ptr<engine::KeyValueStore> store) {
    world = std::make_unique<engine::World>();
    world->screenWidth = 540;
    world->screenHeight = 960;
    engine::Prefs::Install(std::move(store));
    GM::launch = GMLaunchOptions{};
    GM::state = QOR::Nothing;
    QOR::QorEscControl::_Clear();
    engine::Random::InitState(7);
    engine::InstallWorld2D(*world);
    engine::InstallUi(*world);
    ASSERT_TRUE(engine::Resources::LoadScene("scenes/main.json"));
    ASSERT_TRUE(RunUntil([] { return GM::inst() && GM::inst()->CurrentFlow() == QOR::GameFlow::Lobby; }));
    gm = GM::inst();
  }
  void TearDown() override {
    gm = nullptr;
    world.reset();
    QOR::QorEscControl::_Clear();
    GM::state = QOR::Nothing;
    GM::launch = GMLaunchOptions{};
    engine::Log::SetEnabled(true);  // the game switched the debug log off
    StoreFaults::TearDown();
  }

  // One frame, counting centre banners that appear saying `text`.
  void Frame() {
    world->Step(kFrame);
    std::set<const FloatingCenterMessage*> now;
    std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* o) {
      if (!o->activeInHierarchy()) return;
      if (auto* banner = o->GetComponent<FloatingCenterMessage>();
          banner && banner->Text_Message && banner->Text_Message->text == watched)
        now.insert(banner);
      for (int i = 0; i < o->ChildCount(); ++i) visit(o->Child(i));
    };
    for (const auto& root : world->Roots()) visit(root.get());
    for (const auto* b : now) bannersShown += shown.count(b) == 0;
    shown = std::move(now);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Plays a round at the player's level to its end by touching the board's pairs.
  bool WinRound() {
    gm->EnterPlayMode(false, gm->playerInfo._wordLevel);
    if (!RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; })) return false;
    BoardAutoplay touch;
    touch.pauseSeconds = 0.05f;
    for (float t = 0; t < 120 && !Molbane::inst()->usedItemCoords.empty(); t += kFrame) {
      touch.BetweenFrames(*world);
      Frame();
    }
    return RunUntil([this] { return gm->sr && gm->sr->_state == QOR::E_PlayResult::Success; });
  }

  std::unique_ptr<engine::World> world;
  GM* gm = nullptr;
  std::string watched = "\x01";  // the text whose banners are counted
  int bannersShown = 0;
  std::set<const FloatingCenterMessage*> shown;
};

TEST_F(StoreFaultsInGame, APlayerWhoseProgressCannotBeSavedIsToldOnce) {
  struct Case {
    const char* name;
    bool readOnly;
    int banners;
  };
  for (const Case c : {Case{"store that takes writes", false, 0}, Case{"store that can only be read", true, 1}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteProgressFile(file, {321, 77});
    g_faults.readOnly = c.readOnly;
    Boot(std::make_shared<SqliteStore>(file));
    watched = gm->GetText("Txid_CannotSaveData");
    EXPECT_NE(watched, gm->GetText("Txid_NoFindText"));
    bannersShown = 0;
    EXPECT_EQ(gm->playerInfo._wordLevel, 321);
    EXPECT_EQ(gm->playerInfo._apple, 77);
    Run(2);
    engine::Prefs::SetInt("Apple", 80);  // more writes that are not kept tell nothing new
    Run(10);
    EXPECT_EQ(bannersShown, c.banners);
    TearDown();
    SetUp();
  }
}

TEST_F(StoreFaultsInGame, AWonRoundOnANearlyFullDiskKeepsLevelAndApplesTogether) {
  for (const int commitsLeft : {0, 1}) {
    SCOPED_TRACE("room for " + std::to_string(commitsLeft) + " commits");
    fs::remove_all(dir);
    fs::create_directories(dir);
    Boot(std::make_shared<SqliteStore>(file, SqliteStore::Options{200, 1000}));
    watched = gm->GetText("Txid_CannotSaveData");
    const Progress before{gm->playerInfo._wordLevel, gm->playerInfo._apple};
    SaveProgress(before);
    engine::Prefs::SetInt(PlayerInfo::appleKey, before.apples);
    g_faults.commitsLeft = commitsLeft;
    ASSERT_TRUE(WinRound());
    const Progress after{before.level + 1, before.apples + PlayerInfo::_appleSuccessReward};
    const Progress stored = StoredInFile(file);
    EXPECT_TRUE(stored == before || stored == after) << stored;
    if (commitsLeft == 0) {
      EXPECT_EQ(stored, before);
      Run(1);
      EXPECT_EQ(bannersShown, 1);
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
