// The sound manager: pitch left on the effects channel, the random music sequence in game
// time, volumes.
#include <gtest/gtest.h>

#include "core/sm.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

// A constant non-zero level in one channel; 1.0 s gives 44100 samples, and that length feeds the
// wait checked below.
engine::AudioClip Tone(const char* name, double seconds) {
  return engine::AudioClip::FromSamples(name, std::vector<int16_t>(static_cast<size_t>(44100 * seconds), 1000), 1);
}

struct SmTest : testing::Test {
  engine::World world;
  SM* sm = nullptr;
  void SetUp() override {
    // Created inactive, so that both audio sources and the track list are in place before
    // SetActive(true) brings the manager to life.
    auto* obj = engine::GameObject::Create("SM", nullptr, false);
    obj->AddComponent<engine::AudioSource>();
    obj->AddComponent<engine::AudioSource>();
    sm = obj->AddComponent<SM>();
    sm->bgms = {Tone("a", 1.0), Tone("b", 1.0)};
    obj->SetActive(true);
  }
};

TEST_F(SmTest, PlainEffectKeepsThePitchOfTheLastRandomOne) {
  EXPECT_FLOAT_EQ(sm->SfxChannel()->Pitch(), 1.0f);
  sm->PlaySfx(sm->ac_ButtonClick);
  EXPECT_FLOAT_EQ(sm->SfxChannel()->Pitch(), 1.0f);
  // A fixed seed makes the drawn pitch the same on each run.
  engine::Random::InitState(3);
  sm->PlaySfxRandomPitch(sm->S_ItemSelect);
  const float pitch = sm->SfxChannel()->Pitch();
  EXPECT_GE(pitch, 0.9f);
  EXPECT_LE(pitch, 1.3f);
  sm->PlaySfx(sm->ac_ButtonClick);
  // PlaySfx leaves the channel's pitch alone, so the random value carries over to the plain
  // effect.
  EXPECT_FLOAT_EQ(sm->SfxChannel()->Pitch(), pitch);
  EXPECT_GE(sm->SfxChannel()->OneShotCount(), 1);
}

TEST_F(SmTest, RandomSequenceWaitsInGameTimeAndSurvivesAnEmptyPlayBgm) {
  sm->PlayBgmRandom();
  EXPECT_TRUE(sm->BgmChannel()->IsMainPlaying());
  sm->PlayBgm({}, false, false);  // stops the music, the sequence goes on
  EXPECT_FALSE(sm->BgmChannel()->IsMainPlaying());
  world.timeScale = 0;
  // 100 steps of 0.1 s are 10 s, longer than the 6 s wait, so a wait that ignored the time scale
  // would have started a track by now.
  for (int i = 0; i < 100; ++i) world.Step(0.1f);  // the wait stands still
  EXPECT_FALSE(sm->BgmChannel()->IsMainPlaying());
  world.timeScale = 1;
  // 61 steps make 6.1 s, one step beyond the 6 s wait, which leaves room for float rounding. The
  // wait still follows the length of the track that was cut off.
  for (int i = 0; i < 61; ++i) world.Step(0.1f);  // track length 1 s + 5 s
  EXPECT_TRUE(sm->BgmChannel()->IsMainPlaying());
  sm->StopBgm();
  EXPECT_FALSE(sm->BgmChannel()->IsMainPlaying());
}

TEST_F(SmTest, VolumesAndNoTracks) {
  sm->PlayBgmRandom();
  sm->SetBgmVolume(0.25f);
  EXPECT_FLOAT_EQ(sm->BgmChannel()->Volume(), 0.25f);
  sm->SetSfxVolume(0.5f);
  EXPECT_FLOAT_EQ(sm->volumeSfx, 0.5f);
  sm->StopBgm();
  // The music was stopped first, so the last check can only see what PlayBgmRandom does with an
  // empty list: it starts nothing.
  sm->bgms.clear();
  sm->PlayBgmRandom();
  EXPECT_FALSE(sm->BgmChannel()->IsMainPlaying());
}

}  // namespace
