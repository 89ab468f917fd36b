// The desktop voice for real: espeak-ng starts on the speech worker and makes a clip of a word.
#include <gtest/gtest.h>

#ifdef MOLBANE_HAVE_SPEECH
#include "engine/speech.h"
#include "platform/speech/espeak_voice.h"

namespace {

TEST(EspeakVoice, MakesAClipOfAWordOnTheWorker) {
  engine::Speech::Install(platform::MakeEspeakVoice());
  engine::Speech::Prepare({"apple"}, "en");
  ASSERT_TRUE(engine::Speech::WaitIdle(20));
  engine::Speech::Update();  // the main thread's side takes the clip
  ASSERT_TRUE(engine::Speech::IsReady("apple", "en"));
  engine::Speech::Speak("apple", "en");
  EXPECT_TRUE(engine::Speech::IsSpeaking());  // at once, and only a clip with sound plays
  engine::Speech::Install(nullptr);
}

}  // namespace
#endif
