#include <benchmark/benchmark.h>

#include <vector>

#include "core/sound_bank.h"
#include "engine/audio/mixer.h"

// Start-up cost: every clip only declared (synthesis waits until a clip is needed, or runs on
// the prerender worker once a sound device plays). Target: under 0.1 ms.
static void BM_SoundBankBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SoundBank::Build());
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMicrosecond);

// What the worker does first when a device opens: every effect the game plays (about 20 ms;
// formerly paid on the main thread at start-up). The first one, the button click, alone.
static void BM_SoundBankRenderEffects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SoundBank bank = SoundBank::Build();
    const std::vector<engine::AudioClip> effects = bank.EffectsByFirstUse();
    state.ResumeTiming();
    for (size_t i = 0; i < (state.range(0) ? effects.size() : 1); ++i) effects[i].Render();
  }
}
BENCHMARK(BM_SoundBankRenderEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The cost of a track, paid on the prerender worker when the music first starts with a device
// (formerly a stall of the main thread at the first lobby entry).
static void BM_SoundBankRenderTrack(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SoundBank bank = SoundBank::Build();
    state.ResumeTiming();
    bank.Music()[size_t(state.range(0))].Render();
  }
}
BENCHMARK(BM_SoundBankRenderTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// One 60 fps frame of output with music and sixteen overlapping effects.
static void BM_MixerFrame(benchmark::State& state) {
  SoundBank bank = SoundBank::Build();
  engine::AudioMixer mixer;
  auto music = mixer.CreateChannel();
  auto sfx = mixer.CreateChannel();
  music->SetClip(bank.Music()[0]);
  music->SetLoop(true);
  music->Play();
  sfx->SetPitch(1.17f);
  std::vector<int16_t> out(735 * 2);
  for (auto _ : state) {
    while (sfx->OneShotCount() < 16) sfx->PlayOneShot(bank.Get("S_ItemDelete"), 0.8f);
    mixer.MixS16Stereo(out.data(), 735);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixerFrame)->Unit(benchmark::kMicrosecond);
