/*
 * Binds the names volume, pitch and loop to setters that forward to the channel.
 */
#include "engine/audio/audio_source.h"

#include "engine/registry.h"

namespace engine {

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.Setter("volume", &AudioSource::SetVolume).Setter("pitch", &AudioSource::SetPitch).Setter("loop", &AudioSource::SetLoop);
}

}  // namespace engine
