// The speech service: a voice that may run off the main thread makes its clips on a worker
// thread, so Speak returns at once however long the voice takes; the clip asked for last plays
// when it comes back, prepared and spoken words are kept, and a main-thread voice is called at once.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "engine/speech.h"

namespace {

using engine::AudioClip;
using engine::Speech;

// A voice whose every clip waits until the test lets it go; it records what it made and on
// which threads it started and made it.
class GatedVoice : public engine::Voice {
 public:
  explicit GatedVoice(bool offMainThread) : off_(offMainThread) {}
  void Start() override {
    std::lock_guard<std::mutex> lock(m_);
    threads_.insert(std::this_thread::get_id());
    starts_ += made_.empty() && started_.empty() ? 1 : 100;  // 100: a start after a clip
  }
  int Starts() {
    std::lock_guard<std::mutex> lock(m_);
    return starts_;
  }
  AudioClip Synthesize(const std::string& text, const std::string&) override {
    std::unique_lock<std::mutex> lock(m_);
    threads_.insert(std::this_thread::get_id());
    started_.push_back(text);
    cv_.notify_all();
    cv_.wait(lock, [&] { return open_; });
    made_.push_back(text);
    std::vector<int16_t> samples(2205 * (1 + text.size() % 3), 1000);  // 0.1 to 0.3 s
    return AudioClip::FromPcm16(text, samples.data(), samples.size(), 22050, 1);
  }
  bool RunsOffMainThread() const override { return off_; }
  void Open() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  void WaitStarted() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return !started_.empty(); });
  }
  std::vector<std::string> Made() {
    std::lock_guard<std::mutex> lock(m_);
    return made_;
  }
  std::set<std::thread::id> Threads() {
    std::lock_guard<std::mutex> lock(m_);
    return threads_;
  }

 private:
  bool off_;
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false;
  int starts_ = 0;
  std::vector<std::string> started_, made_;
  std::set<std::thread::id> threads_;
};

class SpeechTest : public ::testing::Test {
 protected:
  void TearDown() override { Speech::Install(nullptr); }
};

TEST_F(SpeechTest, SpeakReturnsWhileTheVoiceIsStillWorkingAndPlaysTheLastWordAsked) {
  auto owned = std::make_unique<GatedVoice>(true);
  GatedVoice* voice = owned.get();
  Speech::Install(std::move(owned));
  Speech::Speak("extraordinarily long word", "en");  // would block here if it ran on this thread
  Speech::Speak("shop", "en");                       // cuts the first before it is heard
  EXPECT_EQ(Speech::LastSpoken(), "shop");
  EXPECT_FALSE(Speech::IsSpeaking());
  voice->Open();
  ASSERT_TRUE(Speech::WaitIdle(5));
  EXPECT_TRUE(Speech::IsSpeaking());
  EXPECT_TRUE(Speech::IsReady("shop"));
  EXPECT_EQ(voice->Threads().size(), 1u);  // started and made every clip on the worker
  EXPECT_EQ(voice->Threads().count(std::this_thread::get_id()), 0u);
  EXPECT_EQ(voice->Starts(), 1);
  Speech::Speak("", "en");  // an empty text stops the speech
  EXPECT_FALSE(Speech::IsSpeaking());
}

TEST_F(SpeechTest, PreparedWordsAreKeptAndSpokenWithoutBeingMadeAgain) {
  auto owned = std::make_unique<GatedVoice>(true);
  GatedVoice* voice = owned.get();
  Speech::Install(std::move(owned));
  voice->Open();
  Speech::Prepare({"river", "bear", "", "river"}, "en");
  ASSERT_TRUE(Speech::WaitIdle(5));
  EXPECT_TRUE(Speech::IsReady("river"));
  EXPECT_TRUE(Speech::IsReady("bear"));
  EXPECT_FALSE(Speech::IsReady("bear", "ko"));
  Speech::Speak("bear", "en");
  EXPECT_TRUE(Speech::IsSpeaking());  // at once: the clip was there
  Speech::Prepare({"bear"}, "en");
  ASSERT_TRUE(Speech::WaitIdle(5));
  EXPECT_EQ(voice->Made(), (std::vector<std::string>{"river", "bear"}));
}

TEST_F(SpeechTest, AMainThreadVoiceIsCalledAtOnceAndNeverAskedToPrepare) {
  auto owned = std::make_unique<GatedVoice>(false);
  GatedVoice* voice = owned.get();
  voice->Open();
  Speech::Install(std::move(owned));
  Speech::Prepare({"shop"}, "en");
  EXPECT_TRUE(voice->Made().empty());
  Speech::Speak("shop", "en");
  EXPECT_EQ(voice->Made(), (std::vector<std::string>{"shop"}));
  EXPECT_EQ(voice->Threads().count(std::this_thread::get_id()), 1u);
  EXPECT_EQ(voice->Starts(), 1);  // started as it was installed
  EXPECT_TRUE(Speech::IsSpeaking());
}

TEST_F(SpeechTest, ReplacingTheVoiceWhileItWorksWaitsForItAndStartsAfresh) {
  auto owned = std::make_unique<GatedVoice>(true);
  GatedVoice* voice = owned.get();
  Speech::Install(std::move(owned));
  Speech::Speak("shop", "en");
  voice->WaitStarted();
  std::thread opener([voice] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    voice->Open();
  });
  Speech::Install(nullptr);  // joins the worker once its clip is done
  opener.join();
  EXPECT_FALSE(Speech::Available());
  Speech::Speak("shop", "en");
  EXPECT_FALSE(Speech::IsReady("shop"));
}

}  // namespace
