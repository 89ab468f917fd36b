/*
 * Checks the mixer, its channels, audio clips, the background clip renderer and the WAV writer by
 * asking for samples directly and comparing numbers. Constant-valued clips go into a channel, Pull
 * takes a stretch of the mix, and the values read back show the gain, the limiting or the silence.
 * Advance moves playing time on where the samples themselves don't matter. Each mixer is local to
 * its test, but ClipPrerender is reached through static calls and its on/off state is shared, so
 * the tests that turn it on shut it down at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/prerender.h"
#include "engine/audio/wav.h"
#include "engine/log.h"

using namespace engine;

namespace {
// A mono clip holding one constant value: mixed output shows gains directly.
AudioClip Constant(float value, double seconds) {
  // The final 1 is the channel count, so the vector holds one value per frame: 0.01 s at 44100 Hz
  // is 441 values.
  return AudioClip::FromFloat("dc", std::vector<float>(size_t(seconds * kAudioRate), value), 1);
}

// Mixes the next stretch of playing time and so also moves the channels forward. The result
// interleaves left and right: 0.01 s gives 441 frames in 882 floats, and the mixer is told the
// frames, not the floats.
std::vector<float> Pull(AudioMixer& mixer, double seconds) {
  std::vector<float> out(size_t(std::lround(seconds * kAudioRate)) * 2);
  mixer.MixFloatStereo(out.data(), int(out.size() / 2));
  return out;
}

// Returns 0 for an empty vector as well as for pure silence.
float MaxAbs(const std::vector<float>& v) {
  float m = 0;
  for (float x : v) m = std::max(m, std::fabs(x));
  return m;
}
}  // namespace

TEST(AudioMixer, OneShotsOverlapSumAndAreLimited) {
  AudioMixer mixer;
  auto channel = mixer.CreateChannel();
  channel->PlayOneShot(Constant(0.3f, 1), 1);
  channel->PlayOneShot(Constant(0.3f, 1), 0.5f);
  EXPECT_EQ(channel->OneShotCount(), 2);
  // Indices 100 and 101 are the left and right sample of frame 50.
  std::vector<float> quiet = Pull(mixer, 0.01);
  EXPECT_NEAR(quiet[100], 0.45f, 1e-3);  // 0.3 + 0.3 x 0.5, on both sides
  EXPECT_NEAR(quiet[101], 0.45f, 1e-3);

  // Clears the two quiet one-shots, so what follows is the sum of the twenty loud ones: 20 x 0.8 =
  // 16, far beyond full scale.
  channel->Stop();
  for (int i = 0; i < 20; ++i) channel->PlayOneShot(Constant(0.8f, 1));
  std::vector<float> loud = Pull(mixer, 0.05);
  EXPECT_LE(MaxAbs(loud), AudioMixer::kCeiling + 1e-4f);
  EXPECT_GT(loud.back(), 0.8f);  // limited, not wrapped or silenced

  // The one-shots last a second and 0.05 s has been taken, so they still sound here. The buffer
  // holds 1000 stereo frames; a sum that wrapped around in 16 bits could turn negative or small,
  // which the 20000 threshold catches.
  std::vector<int16_t> s16(2000);
  mixer.MixS16Stereo(s16.data(), 1000);
  EXPECT_TRUE(std::all_of(s16.begin(), s16.end(), [](int16_t v) { return v > 20000; }));
}

TEST(AudioChannel, PitchScalesPlayingTime) {
  struct Case {
    float pitch;
    double length;
  };
  // The length is the clip's one second divided by the pitch.
  for (const Case& c : {Case{1, 1.0}, Case{2, 0.5}, Case{0.5, 2.0}}) {
    AudioMixer mixer;
    auto channel = mixer.CreateChannel();
    channel->SetClip(Constant(0.5f, 1));
    channel->SetPitch(c.pitch);
    channel->Play();
    // Stops 0.02 s short of the expected end, and the next pull goes 0.02 s past it, which
    // brackets the end from both sides.
    Pull(mixer, c.length - 0.02);
    EXPECT_TRUE(channel->IsPlaying()) << "pitch " << c.pitch;
    // Time is the position inside the clip, not the time elapsed: at pitch 2, 0.48 s of output
    // stands at 0.96 s.
    EXPECT_NEAR(channel->Time(), (c.length - 0.02) * c.pitch, 1e-3);
    Pull(mixer, 0.04);
    EXPECT_FALSE(channel->IsPlaying()) << "pitch " << c.pitch;
  }
}

TEST(AudioChannel, LoopKeepsPlayingOthersStopAtTheirEnd) {
  AudioMixer mixer;
  auto looping = mixer.CreateChannel();
  auto once = mixer.CreateChannel();
  for (auto* c : {looping.get(), once.get()}) c->SetClip(Constant(0.5f, 1));
  looping->SetLoop(true);
  looping->Play();
  once->Play();
  // After 3.5 s the one-second loop has wrapped three times and stands at 0.5 s, while the other
  // channel ended long before.
  mixer.Advance(3.5);
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_NEAR(looping->Time(), 0.5, 1e-3);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_NEAR(Pull(mixer, 0.01)[50], 0.5f, 1e-3);  // only the loop still sounds
}

TEST(AudioChannel, StopAndZeroVolumeAreSilent) {
  AudioMixer mixer;
  auto channel = mixer.CreateChannel();
  channel->SetClip(Constant(0.5f, 1));
  channel->Play();
  channel->PlayOneShot(Constant(0.5f, 1));
  channel->SetVolume(0);
  // Compared with exactly zero: a volume of 0 must leave no residue from the clip or the one-shot.
  EXPECT_EQ(MaxAbs(Pull(mixer, 0.1)), 0.0f);
  EXPECT_TRUE(channel->IsPlaying());  // silent, but time goes on

  // The volume goes back up first, so the silence measured below comes from Stop and not from the
  // volume.
  channel->SetVolume(1);
  channel->Stop();
  EXPECT_FALSE(channel->IsPlaying());
  EXPECT_EQ(channel->OneShotCount(), 0);
  EXPECT_EQ(MaxAbs(Pull(mixer, 0.1)), 0.0f);
}

TEST(AudioMixer, DroppedChannelsLeaveTheMix) {
  AudioMixer mixer;
  auto channel = mixer.CreateChannel();
  channel->PlayOneShot(Constant(0.5f, 1));
  // The test holds the handle to the channel and the mixer must not keep it alive: dropping it
  // ends the one-shot in mid-play, and the count is 0 without another mix.
  channel.reset();
  EXPECT_EQ(mixer.ChannelCount(), 0);
  EXPECT_EQ(MaxAbs(Pull(mixer, 0.01)), 0.0f);
}

TEST(AudioClip, PcmAtAnotherRateKeepsItsDuration) {
  std::vector<int16_t> speech(22050);
  // Steps of two per input sample become steps of one at the doubled rate, so within the first
  // ramp output sample i has the value i. Output 600 is input 300, worth 600; output 601 lies
  // halfway between 600 and 602.
  for (size_t i = 0; i < speech.size(); ++i) speech[i] = int16_t(2 * (i % 1000));  // a ramp, two per sample
  AudioClip clip = AudioClip::FromPcm16("speech", speech.data(), speech.size(), 22050);
  EXPECT_EQ(clip.Frames(), 44100);
  EXPECT_NEAR(clip.Length(), 1.0, 1e-9);
  EXPECT_EQ(clip.Samples()[600], 600);  // on an input sample
  EXPECT_EQ(clip.Samples()[601], 601);  // between two: interpolated

  LogCapture log;
  // A rate of 0 can't be converted: the result is an empty clip and a log message, not a crash.
  EXPECT_TRUE(AudioClip::FromPcm16("bad", speech.data(), speech.size(), 0).Empty());
  EXPECT_TRUE(log.Contains("bad PCM"));
}

TEST(AudioClip, DeferredClipRendersOnceWhenFirstMixed) {
  int renders = 0;
  // Two channels of 4410 frames: the length follows from the frame count given here, 4410 / 44100
  // = 0.1 s, and the callback must deliver 8820 samples to match it.
  AudioClip clip = AudioClip::Deferred("track", 2, 4410, [&] {
    ++renders;
    return std::vector<int16_t>(4410 * 2, 1000);
  });
  EXPECT_NEAR(clip.Length(), 0.1, 1e-9);  // known before rendering
  AudioMixer mixer;
  auto channel = mixer.CreateChannel();
  channel->SetClip(clip);
  channel->Play();
  // Moving time on without producing samples must not trigger the render; the first Pull does, and
  // the second reuses its result.
  mixer.Advance(0.01);
  EXPECT_EQ(renders, 0);
  Pull(mixer, 0.01);
  Pull(mixer, 0.01);
  EXPECT_EQ(renders, 1);
}

// Waits (a few seconds at most) until `done` holds.
template <typename Done>
bool Eventually(Done done) {
  // Sleeps between checks so the worker gets time to run, then asks once more, so a condition met
  // during the last sleep still counts.
  for (int i = 0; i < 5000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(ClipPrerender, RendersOfferedClipsOnItsWorkerOnlyOnceTurnedOn) {
  if (!ClipPrerender::Supported()) GTEST_SKIP() << "no threads in this build";
  // Atomic because the worker writes these fields while the test's thread may read them.
  struct Probe {
    std::atomic<int> renders{0};
    std::atomic<bool> offMain{false};
  };
  const std::thread::id main = std::this_thread::get_id();
  // Sized once and never grown, since the callbacks below keep references to its elements and a
  // reallocation would leave them dangling.
  std::vector<Probe> probes(3);
  std::vector<AudioClip> clips;
  for (Probe& p : probes)
    clips.push_back(AudioClip::Deferred("ahead", 1, 441, [&p, main] {
      ++p.renders;
      p.offMain = std::this_thread::get_id() != main;
      return std::vector<int16_t>(441, 7);
    }));
  ClipPrerender::Offer(clips);
  // Gives a worker that wrongly ran while turned off enough time to render something and be
  // noticed.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  for (const AudioClip& c : clips) EXPECT_FALSE(c.IsRendered()) << "rendered ahead while turned off";

  // Clips offered earlier are kept, so turning the worker on is enough to get them rendered
  // without a second Offer.
  ClipPrerender::SetEnabled(true);
  EXPECT_TRUE(Eventually([&] { return std::all_of(clips.begin(), clips.end(), [](const AudioClip& c) { return c.IsRendered(); }); }));
  for (Probe& p : probes) {
    EXPECT_EQ(p.renders, 1);
    EXPECT_TRUE(p.offMain);
  }
  EXPECT_EQ(clips[2].Samples()[440], 7);
  // Shutting down also turns rendering ahead off again, so a following test starts from the
  // disabled state.
  ClipPrerender::Shutdown();
  EXPECT_FALSE(ClipPrerender::Enabled());
}

// The main thread needing a clip the worker is rendering waits for that render and gets its
// samples; it never renders a second time.
TEST(ClipPrerender, MainThreadWaitsForTheRenderUnderWay) {
  if (!ClipPrerender::Supported()) GTEST_SKIP() << "no threads in this build";
  std::atomic<int> renders{0};
  // Set from inside the render, so the test can tell that the worker has begun. Without waiting
  // for it, the main thread might ask first and render the clip itself, and the wait would go
  // untested.
  std::atomic<bool> started{false};
  AudioClip slow = AudioClip::Deferred("slow", 2, 1000, [&] {
    ++renders;
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    return std::vector<int16_t>(2000, -5);
  });
  ClipPrerender::SetEnabled(true);
  ClipPrerender::Offer({slow});
  ASSERT_TRUE(Eventually([&] { return started.load(); }));
  EXPECT_EQ(slow.Samples()[1999], -5);  // waits here
  EXPECT_TRUE(slow.IsRendered());
  EXPECT_EQ(renders, 1);

  // A clip the worker has not reached yet is rendered where it is needed, once.
  std::atomic<int> later{0};
  // Keeps the worker busy for 60 ms, so the clip offered behind it is still waiting when the main
  // thread asks for its samples.
  AudioClip blocker = AudioClip::Deferred("blocker", 1, 10, [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    return std::vector<int16_t>(10, 0);
  });
  AudioClip needed = AudioClip::Deferred("needed", 1, 10, [&] {
    ++later;
    return std::vector<int16_t>(10, 3);
  });
  ClipPrerender::Offer({blocker, needed});
  EXPECT_EQ(needed.Samples()[9], 3);
  // Lets the worker get through its whole queue before the count is checked; a second render of
  // the clip already done would otherwise come too late to be seen.
  ASSERT_TRUE(Eventually([&] { return blocker.IsRendered() && ClipPrerender::Waiting() == 0; }));
  EXPECT_EQ(later, 1);
  ClipPrerender::Shutdown();
}

TEST(Wav, WritesA16BitPcmFile) {
  const std::string path = (std::filesystem::temp_directory_path() / "molbane_audio_test.wav").string();
  ASSERT_TRUE(WriteWav(path, Constant(0.5f, 0.01)));
  // A 44-byte header, then 441 mono samples of two bytes each: 926 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 441u * 2u);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char head[44];
  ASSERT_EQ(std::fread(head, 1, 44, f), 44u);
  std::fclose(f);
  EXPECT_EQ(std::string(head, 4), "RIFF");
  // The WAVE tag at byte 8 is followed directly by the name of the format chunk, whose fourth
  // character is a space.
  EXPECT_EQ(std::string(head + 8, 8), "WAVEfmt ");
  std::filesystem::remove(path);

  LogCapture log;
  // The folder doesn't exist, so opening the file fails and the writer must report that by
  // returning false and logging it.
  EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", Constant(0.5f, 0.01)));
  EXPECT_TRUE(log.Contains("cannot open"));
}
