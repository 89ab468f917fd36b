// Text to speech: the platform's speech service, reached through one installed voice.
// Speaking makes a clip of the words and plays it on a channel of the main mixer, so speech
// goes through the same sound output as everything else. Without a voice nothing happens.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/clip.h"

namespace engine {

class Voice {
 public:
  virtual ~Voice() = default;
  // The spoken text as a clip (empty on failure). `language` is a code such as "en".
  virtual AudioClip Synthesize(const std::string& text, const std::string& language) = 0;
};

class Speech {
 public:
  static void Install(std::unique_ptr<Voice> voice);
  static bool Available();
  // Speaks `text` (an empty text only readies the voice); a new utterance cuts the last one.
  static void Speak(const std::string& text, const std::string& language = "en");
  static const std::string& LastSpoken();  // what was asked last (tests, autoplay output)
};

}  // namespace engine
