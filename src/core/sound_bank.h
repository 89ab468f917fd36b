// The game's sounds, made in code at start-up (no sound files): every effect the sound
// manager plays, named by its clip field (`ac_ButtonClick`, `S_ItemSelect`, ...), and the
// background tracks, named by their resource path under "Sounds/" ("Sounds/Bgm" first).
// Effects are rendered by Build(); the tracks are deferred clips that render the first time
// they are played (or when Prepare() asks), so building the bank costs only milliseconds.
// The sound manager renders them all when its music starts with a sound device listening.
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
  // Renders every deferred track now (a loading screen can pay the cost up front).
  void Prepare() const;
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
