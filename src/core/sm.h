// SM, the sound manager: background music as a random sequence of tracks and the short
// effects, each with its own volume. The music channel is the first audio source on the
// manager's object, the effects channel the second. Effects with random pitch leave their
// pitch on the effects channel, so a plain effect afterwards plays at that pitch too.
#pragma once
#include <vector>

#include "core/singleton.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "engine/routine.h"

class SM : public QOR::MonoSingletone<SM> {
 public:
  std::vector<engine::AudioClip> bgms;  // the background tracks
  float volumeBgm = 1;
  float volumeSfx = 1;

  // Effect sounds (the four marked "never played" have no caller).
  engine::AudioClip ac_PlayerDie, ac_ButtonClick, ac_CoinObtain, ac_FailWindowOpen /* never played */,
      ac_SuccessWindowOpen, ac_SuccessWindowPresentOpen, ac_ZombiesHowl_0 /* never played */, ac_CenterMsg,
      S_ItemSelect, S_ItemDelete, S_PointObtain, ac_AttacPunch /* never played */,
      ac_HitWithCoin /* never played */, S_Shock1;
  // Feedback of the board and the clock: a wrong pair, a pair with no free path, the last
  // seconds' tick and a cleared board.
  engine::AudioClip S_WrongPair, S_NoPath, S_TimeTick, S_Celebrate;

  void Awake() override;

  void PlaySfx(const engine::AudioClip& audioClip);
  void PlaySfxRandomPitch(const engine::AudioClip& audioClip);  // pitch 0.9..1.3, both ends possible
  // At `gain` (0..1) of the effect volume and normal pitch: quiet cues such as the clock's tick.
  void PlaySfxQuiet(const engine::AudioClip& audioClip, float gain);
  // No clip: stops the music (the random sequence goes on). isClearReversedCancel: ends the
  // random sequence first.
  void PlayBgm(const engine::AudioClip& bgmAudioClip, bool bLoop, bool isClearReversedCancel);
  void StopBgm();
  void SetBgmVolume(float volume);   // at once, also for the playing track
  void SetSfxVolume(float volume);   // from the next effect on
  void PlayBgmRandom();              // a new random sequence, starting with a fresh pick now

  void PlaySfx_BtnClick() { PlaySfx(ac_ButtonClick); }
  void PlaySfx_BtnClickRandomPitch() { PlaySfxRandomPitch(ac_ButtonClick); }
  void PlaySfx_CoinGet() { PlaySfxRandomPitch(ac_CoinObtain); }
  void PlaySfx_WindowOpen() { PlaySfx(ac_SuccessWindowPresentOpen); }
  void PlaySfx_ItemSelect() { PlaySfxRandomPitch(S_ItemSelect); }
  void PlaySfx_ItemDelete() { PlaySfxRandomPitch(S_ItemDelete); }
  void PlaySfx_WindowFail() { PlaySfxRandomPitch(S_Shock1); }
  void PlaySfx_ScoreGet() { PlaySfxRandomPitch(S_PointObtain); }

  // For tests and the sound check: the channels.
  engine::AudioChannel* BgmChannel() const { return bgmAudioSource ? &bgmAudioSource->channel() : nullptr; }
  engine::AudioChannel* SfxChannel() const { return sfxAudioSource ? &sfxAudioSource->channel() : nullptr; }

 private:
  engine::Routine RandomSequence();
  engine::AudioSource* bgmAudioSource = nullptr;
  engine::AudioSource* sfxAudioSource = nullptr;
};
