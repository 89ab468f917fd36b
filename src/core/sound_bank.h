// The game's sounds, made in code (no sound files): every effect the sound manager plays,
// named by its clip field (`ac_ButtonClick`, `S_ItemSelect`, ...), and the background tracks,
// named by their resource path under "Sounds/" ("Sounds/Bgm" first). Every clip is deferred:
// its length is known at once and its samples are synthesised the first time they are needed
// (or ahead of that on the prerender worker, or when Prepare() asks), so building the bank
// costs next to nothing and a run without a sound device synthesises nothing.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

class SoundBank {
 public:
  static SoundBank Build();

  // Every clip by name: effects and tracks.
  const std::map<std::string, engine::AudioClip>& Clips() const { return clips_; }
  // The clip with this name; the empty clip (and a log line) when there is none.
  engine::AudioClip Get(const std::string& name) const;
  bool Has(const std::string& name) const { return clips_.count(name) > 0; }
  // The background tracks in order, for the sound manager's track list.
  const std::vector<engine::AudioClip>& Music() const { return music_; }
  // Renders every clip now (a loading screen can pay the cost up front).
  void Prepare() const;
  // The effects the game plays, the likeliest first (a button click, a window opening, ...);
  // the maze's and the never-played ones are left out. For rendering ahead.
  std::vector<engine::AudioClip> EffectsByFirstUse() const;
  // Writes every clip as DIR/<name>.wav ("Sounds/Bgm" becomes "Sounds_Bgm.wav"); false when
  // the folder or a file cannot be written.
  bool WriteAllWavs(const std::string& dir) const;

  // Effect clip names, in the sound manager's field order.
  static const std::vector<std::string>& EffectNames();
  // Track names (resource paths), in list order.
  static const std::vector<std::string>& MusicNames();

 private:
  std::map<std::string, engine::AudioClip> clips_;
  std::vector<engine::AudioClip> music_;
};
