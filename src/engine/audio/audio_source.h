// An audio source: a component that owns one channel of the main mixer. A scene object may
// carry several; the first is usually the music, the second the effects.
#pragma once
#include <memory>

#include "engine/audio/channel.h"
#include "engine/audio/mixer.h"
#include "engine/object.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource() : channel_(AudioMixer::Main().CreateChannel()) {}
  AudioSource(const AudioSource& o) : Component(o), channel_(AudioMixer::Main().CreateChannel()) {
    channel_->SetVolume(o.channel_->Volume());
    channel_->SetPitch(o.channel_->Pitch());
    channel_->SetLoop(o.channel_->Loop());
  }
  AudioChannel& channel() { return *channel_; }
  void OnDisable() override { channel_->Stop(); }  // a switched-off source falls silent

  static void Describe(TypeInfo<AudioSource>& t);

 private:
  void SetVolume(float v) { channel_->SetVolume(v); }
  void SetPitch(float p) { channel_->SetPitch(p); }
  void SetLoop(bool l) { channel_->SetLoop(l); }
  std::shared_ptr<AudioChannel> channel_;
};

}  // namespace engine
