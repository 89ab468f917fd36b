#include "engine/speech.h"

#include "engine/audio/channel.h"
#include "engine/audio/mixer.h"

namespace engine {
namespace {
struct SpeechState {
  std::unique_ptr<Voice> voice;
  std::shared_ptr<AudioChannel> channel;
  std::string last;
};
SpeechState& State() {
  static SpeechState s;
  return s;
}
}  // namespace

void Speech::Install(std::unique_ptr<Voice> voice) { State().voice = std::move(voice); }

bool Speech::Available() { return State().voice != nullptr; }

void Speech::Speak(const std::string& text, const std::string& language) {
  SpeechState& s = State();
  s.last = text;
  if (!s.voice || text.empty()) return;
  AudioClip clip = s.voice->Synthesize(text, language);
  if (clip.Empty()) return;
  if (!s.channel) s.channel = AudioMixer::Main().CreateChannel();
  s.channel->SetClip(clip);
  s.channel->Play();
}

const std::string& Speech::LastSpoken() { return State().last; }

}  // namespace engine
