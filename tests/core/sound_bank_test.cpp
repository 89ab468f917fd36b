// The synthesised sounds: nothing is rendered until needed, a clip rendered ahead on the
// prerender worker is the same clip, and with a worker the music starts without the main
// thread ever rendering a track.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/sm.h"
#include "core/sound_bank.h"
#include "engine/audio/mixer.h"
#include "engine/audio/prerender.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

template <typename Done>
bool Eventually(Done done) {
  for (int i = 0; i < 10000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(SoundBank, BuildingRendersNothingAndEveryClipKeepsItsLength) {
  const SoundBank bank = SoundBank::Build();
  for (const auto& [name, clip] : bank.Clips()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(clip.IsRendered());
    EXPECT_GT(clip.Frames(), 0);
  }
  for (const std::string& name : SoundBank::EffectNames()) EXPECT_TRUE(bank.Has(name)) << name;
  // The effects offered for rendering ahead are the ones the game plays.
  for (const engine::AudioClip& c : bank.EffectsByFirstUse())
    EXPECT_NE(c.Name(), "ac_ZombiesHowl_0");
  EXPECT_EQ(bank.EffectsByFirstUse().front().Name(), "ac_ButtonClick");
}

TEST(SoundBank, EffectsRenderedAheadAreTheSameAsThoseRenderedWhenPlayed) {
  if (!engine::ClipPrerender::Supported()) GTEST_SKIP() << "no threads in this build";
  const SoundBank here = SoundBank::Build(), ahead = SoundBank::Build();
  engine::ClipPrerender::SetEnabled(true);
  const std::vector<engine::AudioClip> effects = ahead.EffectsByFirstUse();
  engine::ClipPrerender::Offer(effects);
  ASSERT_TRUE(Eventually([&] {
    for (const engine::AudioClip& c : effects)
      if (!c.IsRendered()) return false;
    return true;
  }));
  engine::ClipPrerender::Shutdown();
  for (const engine::AudioClip& c : effects) {
    SCOPED_TRACE(c.Name());
    const engine::AudioClip mine = here.Get(c.Name());
    ASSERT_EQ(mine.Frames(), c.Frames());
    const size_t n = static_cast<size_t>(c.Frames()) * c.Channels();
    EXPECT_TRUE(std::equal(mine.Samples(), mine.Samples() + n, c.Samples()));
  }
}

// With a device listening and the worker on, the first track is chosen at once (the same
// choice as without a worker), rendered on the worker while frames go on, and started by the
// first frame after it is ready.
TEST(SoundBank, WithAWorkerTheFirstTrackIsRenderedOffTheMainThread) {
  if (!engine::ClipPrerender::Supported()) GTEST_SKIP() << "no threads in this build";
  std::vector<float> pulled(64);
  engine::AudioMixer::Main().MixFloatStereo(pulled.data(), 32);  // a device is listening
  ASSERT_TRUE(engine::AudioMixer::Main().HasOutput());

  engine::World world;
  auto* obj = engine::GameObject::Create("SM", nullptr, false);
  obj->AddComponent<engine::AudioSource>();
  obj->AddComponent<engine::AudioSource>();
  SM* sm = obj->AddComponent<SM>();
  obj->SetActive(true);

  const std::thread::id main = std::this_thread::get_id();
  std::atomic<bool> release{false}, renderedOnMain{false};
  std::atomic<int> renders{0};
  auto track = [&](const char* name) {
    return engine::AudioClip::Deferred(name, 1, 4410, [&, main] {
      ++renders;
      renderedOnMain = renderedOnMain || std::this_thread::get_id() == main;
      Eventually([&] { return release.load(); });  // held until the test lets go
      return std::vector<int16_t>(4410, 1000);
    });
  };
  sm->bgms = {track("one"), track("two"), track("three")};
  engine::Random::InitState(11);
  const int expected = engine::Random::Range(0, 3);
  engine::Random::InitState(11);

  engine::ClipPrerender::SetEnabled(true);
  sm->PlayBgmRandom();
  for (int i = 0; i < 5; ++i) world.Step(1 / 60.0f);  // frames go on while the worker renders
  EXPECT_FALSE(sm->BgmChannel()->IsMainPlaying());
  release = true;
  ASSERT_TRUE(Eventually([&] { return sm->bgms[static_cast<size_t>(expected)].IsRendered(); }));
  world.Step(1 / 60.0f);
  EXPECT_TRUE(sm->BgmChannel()->IsMainPlaying());
  EXPECT_TRUE(sm->BgmChannel()->Clip().SameAs(sm->bgms[static_cast<size_t>(expected)]));
  ASSERT_TRUE(Eventually([&] { return renders.load() == 3; }));  // the others follow
  EXPECT_FALSE(renderedOnMain);
  sm->StopBgm();
  engine::ClipPrerender::Shutdown();
}

}  // namespace
