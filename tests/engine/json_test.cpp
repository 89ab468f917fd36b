// The JSON reader every file and stored text goes through: its nesting limit (a value nested
// thousands deep must be refused before it is built, not crash the program), the whole-number
// reads that hold a stored number in its range, and the settings merge over a user override.
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/settings.h"

namespace {
using engine::Json;
using engine::kMaxJsonDepth;

std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(ParseJson, AcceptsNestingUpToTheLimitAndRefusesOneLevelMore) {
  struct Case {
    std::string text;
    bool parses;
  };
  const Case cases[] = {
      {Nested(kMaxJsonDepth, "[", "1", "]"), true},
      {Nested(kMaxJsonDepth + 1, "[", "1", "]"), false},
      {Nested(kMaxJsonDepth, "{\"k\":", "1", "}"), true},
      {Nested(kMaxJsonDepth + 1, "{\"k\":", "1", "}"), false},
      // Brackets inside strings are text, not structure.
      {"[\"" + std::string(1000, '[') + "\"]", true},
      {"{\"" + std::string(1000, '{') + "\":\"" + std::string(1000, ']') + "\"}", true},
      // An escaped quote does not end the string; an escaped backslash does not hide the end.
      {"[\"\\\"" + std::string(1000, '[') + "\"]", true},
      {"[\"\\\\\"," + Nested(kMaxJsonDepth, "[", "", "]") + "]", false},
      // Closed levels free their depth: many siblings at the limit are fine.
      {"[" + Nested(kMaxJsonDepth - 1, "[", "", "]") + "," + Nested(kMaxJsonDepth - 1, "[", "", "]") + "]", true},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    const Json j = engine::ParseJson(c.text);
    EXPECT_EQ(!j.is_discarded(), c.parses) << c.text.substr(0, 120);
    EXPECT_EQ(log.Contains("nested deeper than 64 levels"), !c.parses) << log.Text();
  }
  const Json s = engine::ParseJson("[\"a[{\\\"b\"]");
  ASSERT_TRUE(s.is_array());
  EXPECT_EQ(s[0].get<std::string>(), "a[{\"b");
}

const std::string kDeepTexts[] = {
    // A stored record with one deep member, as an edited save or a damaged file holds it: the
    // parser copies an object's members as the object grows, and a copy recurses per level.
    "{\"a\":1,\"b\":" + Nested(50000, "[", "", "]") + ",\"c\":1}",
    Nested(100000, "{\"x\":", "{}", "}"),
    Nested(100000, "[", "", ""),  // never closed
};

TEST(ParseJson, TextsNestedThousandsDeepAreRefusedWithAMessage) {
  for (const std::string& text : kDeepTexts) {
    engine::LogCapture log;
    EXPECT_TRUE(engine::ParseJson(text).is_discarded());
    EXPECT_TRUE(log.Contains("nested deeper than 64 levels (at byte")) << log.Text();
  }
}

// The same texts on a small stack, like a phone's or a browser's main thread: refusing them
// must not recurse through their levels (a desktop stack hides a recursion of this size).
void* ParseDeepTexts(void* allRefused) {
  for (const std::string& text : kDeepTexts)
    if (!engine::ParseJson(text).is_discarded()) *static_cast<bool*>(allRefused) = false;
  return nullptr;
}

TEST(ParseJsonDeathTest, TextsNestedThousandsDeepDoNotOverflowASmallStack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, 512 * 1024);
        pthread_t thread;
        bool allRefused = true;
        if (pthread_create(&thread, &attr, ParseDeepTexts, &allRefused) != 0) std::_Exit(2);
        pthread_join(thread, nullptr);
        std::_Exit(allRefused ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(ReadIntIn, HoldsEveryStoredWholeNumberInsideTheRange) {
  struct Case {
    const char* value;
    std::optional<long long> read;  // in [0, INT32_MAX]
  };
  const Case cases[] = {
      {"5", 5},
      {"0", 0},
      {"-50", 0},
      {"2147483647", INT32_MAX},
      {"2147483648", INT32_MAX},
      {"3000000000", INT32_MAX},
      {"18446744073709551516", INT32_MAX},  // as a signed 64-bit value this is -100
      {"-9223372036854775808", 0},
      {"99999999999999999999999", INT32_MAX},  // too long for 64 bits: read as a double
      {"-99999999999999999999999", 0},
      {"1e300", INT32_MAX},
      {"7.0", 7},
      {"3e2", 300},
      {"2.5", std::nullopt},
      {"\"7\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
  };
  for (const Case& c : cases) {
    const Json j = engine::ParseJson(std::string("{\"n\":") + c.value + "}");
    ASSERT_TRUE(j.is_object()) << c.value;
    EXPECT_EQ(engine::ReadIntIn(j, "n", 0, INT32_MAX), c.read) << c.value;
  }
  const Json j = engine::ParseJson("{\"n\":5}");
  EXPECT_EQ(engine::ReadIntIn(j, "missing", 0, 10), std::nullopt);
  EXPECT_EQ(engine::ReadIntIn(j, "n", -3, -1), -1);
  EXPECT_EQ(engine::ReadIntIn(j, "n", 6, 10), 6);
}

TEST(ReadInt, UnsignedValuesBeyondSixtyFourBitsSaturateInsteadOfWrapping) {
  const Json j = engine::ParseJson(R"({"big":18446744073709551516,"max":9223372036854775807,"neg":-4})");
  EXPECT_EQ(engine::ReadInt(j, "big"), LLONG_MAX);
  EXPECT_EQ(engine::ReadInt(j, "max"), LLONG_MAX);
  EXPECT_EQ(engine::ReadInt(j, "neg"), -4);
}

// ---- settings -------------------------------------------------------------------------------

// A shipped assets folder and a user config folder of its own, both holding settings.json.
class SettingsFiles : public testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("molbane-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets");
    std::filesystem::create_directories(root / "config" / "molbane");
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig = old;
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    engine::Paths::SetAssets((root / "assets").string());
    Write(root / "assets" / "settings.json",
          R"({"links":{"store":"shipped-store","forum":"shipped-forum"},"ads":{"banner":"b1"}})");
  }
  void TearDown() override {
    engine::Paths::SetAssets("");
    if (oldConfig) setenv("XDG_CONFIG_HOME", oldConfig->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(root);
    engine::Settings::SetForTest(Json::object());
  }
  static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
  void WriteUser(const std::string& text) { Write(root / "config" / "molbane" / "settings.json", text); }

  std::filesystem::path root;
  std::optional<std::string> oldConfig;
};

TEST_F(SettingsFiles, TheUserFileOverridesMemberByMember) {
  WriteUser(R"({"links":{"store":"user-store","extra":{"a":"x"}},"ads":"flat"})");
  engine::Settings::Load();
  EXPECT_EQ(engine::Settings::String("links.store"), "user-store");
  EXPECT_EQ(engine::Settings::String("links.forum"), "shipped-forum");  // kept beside the override
  EXPECT_EQ(engine::Settings::String("links.extra.a"), "x");
  EXPECT_EQ(engine::Settings::String("ads.banner", "none"), "none");  // a plain value replaces the object
  EXPECT_EQ(engine::Settings::String("ads"), "flat");
}

TEST_F(SettingsFiles, AUserFileNestedTooDeepIsIgnoredAndTheShippedSettingsStay) {
  WriteUser("{\"links\":{\"store\":" + Nested(100000, "{\"x\":", "1", "}") + "}}");
  engine::LogCapture log;
  engine::Settings::Load();
  EXPECT_TRUE(log.Contains("nested deeper than 64 levels")) << log.Text();
  EXPECT_TRUE(log.Contains("settings.json is not a JSON object; ignored")) << log.Text();
  EXPECT_EQ(engine::Settings::String("links.store"), "shipped-store");
  EXPECT_EQ(engine::Settings::String("ads.banner"), "b1");
}

}  // namespace
