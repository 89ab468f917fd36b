#include "core/sm.h"

#include <algorithm>

#include "core/sound_bank.h"
#include "engine/audio/mixer.h"
#include "engine/audio/prerender.h"
#include "engine/random.h"

namespace {
// The clips are declared once per run and shared; each is synthesised when first needed, or
// ahead of that on the prerender worker once a sound device plays (the effects are offered to
// it as soon as the bank exists).
const SoundBank& Bank() {
  static const SoundBank bank = [] {
    SoundBank b = SoundBank::Build();
    engine::ClipPrerender::Offer(b.EffectsByFirstUse());
    return b;
  }();
  return bank;
}
}  // namespace

void SM::Awake() {
  MonoSingletone::Awake();
  if (!IsFirst) return;
  std::vector<engine::AudioSource*> sources;
  for (const auto& c : gameObject()->Components())
    if (auto* s = dynamic_cast<engine::AudioSource*>(c.get())) sources.push_back(s);
  while (sources.size() < 2) sources.push_back(gameObject()->AddComponent<engine::AudioSource>());
  bgmAudioSource = sources[0];
  sfxAudioSource = sources[1];

  const SoundBank& bank = Bank();
  struct Slot {
    engine::AudioClip* clip;
    const char* name;
  };
  const Slot slots[] = {
      {&ac_PlayerDie, "ac_PlayerDie"}, {&ac_ButtonClick, "ac_ButtonClick"}, {&ac_CoinObtain, "ac_CoinObtain"},
      {&ac_FailWindowOpen, "ac_FailWindowOpen"}, {&ac_SuccessWindowOpen, "ac_SuccessWindowOpen"},
      {&ac_SuccessWindowPresentOpen, "ac_SuccessWindowPresentOpen"}, {&ac_ZombiesHowl_0, "ac_ZombiesHowl_0"},
      {&ac_CenterMsg, "ac_CenterMsg"}, {&S_ItemSelect, "S_ItemSelect"}, {&S_ItemDelete, "S_ItemDelete"},
      {&S_PointObtain, "S_PointObtain"}, {&ac_AttacPunch, "ac_AttacPunch"}, {&ac_HitWithCoin, "ac_HitWithCoin"},
      {&S_Shock1, "S_Shock1"}, {&S_WrongPair, "S_WrongPair"}, {&S_NoPath, "S_NoPath"},
      {&S_TimeTick, "S_TimeTick"}, {&S_Celebrate, "S_Celebrate"},
  };
  for (const auto& s : slots)
    if (s.clip->Empty()) *s.clip = bank.Get(s.name);
  if (bgms.empty()) bgms = bank.Music();
  // "Sounds/Bgm" is looked up once at creation so a missing track shows in the log early.
  (void)bank.Get("Sounds/Bgm");
}

void SM::PlaySfx(const engine::AudioClip& audioClip) {
  if (sfxAudioSource && !audioClip.Empty()) sfxAudioSource->channel().PlayOneShot(audioClip, volumeSfx);
}

void SM::PlaySfxQuiet(const engine::AudioClip& audioClip, float gain) {
  if (!sfxAudioSource || audioClip.Empty()) return;
  sfxAudioSource->channel().SetPitch(1);
  sfxAudioSource->channel().PlayOneShot(audioClip, volumeSfx * std::clamp(gain, 0.0f, 1.0f));
}

void SM::PlaySfxRandomPitch(const engine::AudioClip& audioClip) {
  if (sfxAudioSource) sfxAudioSource->channel().SetPitch(engine::Random::Range(0.9f, 1.3f));
  PlaySfx(audioClip);
}

void SM::PlayBgm(const engine::AudioClip& bgmAudioClip, bool bLoop, bool isClearReversedCancel) {
  if (!bgmAudioSource) return;
  engine::AudioChannel& ch = bgmAudioSource->channel();
  if (bgmAudioClip.Empty()) {
    ch.Stop();
    return;
  }
  if (isClearReversedCancel) StopAllCoroutines();
  ch.SetClip(bgmAudioClip);
  ch.SetVolume(volumeBgm);
  ch.SetLoop(bLoop);
  ch.Play();
}

void SM::StopBgm() {
  StopAllCoroutines();
  if (bgmAudioSource) bgmAudioSource->channel().Stop();
}

void SM::SetBgmVolume(float volume) {
  volumeBgm = volume;
  if (bgmAudioSource) bgmAudioSource->channel().SetVolume(volume);
}

void SM::SetSfxVolume(float volume) { volumeSfx = volume; }

void SM::PlayBgmRandom() {
  StopAllCoroutines();
  StartCoroutine(RandomSequence());
}

engine::Routine SM::RandomSequence() {
  if (bgms.empty()) co_return;
  // A synthesised track renders the first time it is played, which takes a moment (about
  // 0.2 s a track in an optimised build, seconds in a debug one). Left to a change of track,
  // that moment would fall into the pause between tracks and lengthen it. With a device
  // listening, every track is therefore rendered before the first one is heard: on the
  // prerender worker while the game goes on (the chosen track first, and it starts as soon as
  // it is ready), or, where there is no worker, here on the main thread at once.
  const bool listening = engine::AudioMixer::Main().HasOutput();
  bool pending = false;
  for (const engine::AudioClip& t : bgms) pending = pending || !t.IsRendered();
  const bool ahead = engine::ClipPrerender::Enabled();
  bool rendered = false;
  if (listening && pending && !ahead) {
    for (const engine::AudioClip& t : bgms) t.Render();
    rendered = true;
  }
  if (listening && pending && ahead) engine::ClipPrerender::Offer(bgms);
  while (true) {
    const engine::AudioClip track = bgms[engine::Random::Range(0, static_cast<int>(bgms.size()))];
    if (listening && ahead && !track.IsRendered()) {
      engine::ClipPrerender::Offer({track}, true);
      // The predicate holds a pointer, not a clip: a capture with a destructor in a co_await
      // temporary is destroyed twice by GCC 12.
      const engine::AudioClip* chosen = &track;
      co_await engine::WaitUntil([chosen] { return chosen->IsRendered(); });
    }
    PlayBgm(track, false, false);
    // After a render on this thread, the next frame's time step is the render (capped), not
    // music: the wait counts from that frame on.
    if (rendered) co_await engine::WaitForNextFrame();
    rendered = false;
    co_await engine::WaitForSeconds(static_cast<float>(track.Length()) + 5.0f);
  }
}
