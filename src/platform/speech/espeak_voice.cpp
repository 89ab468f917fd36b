#include "platform/speech/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <vector>

#include "engine/log.h"

namespace platform {
namespace {

std::vector<int16_t>* g_target = nullptr;  // where the callback appends samples

int Collect(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0 && g_target) g_target->insert(g_target->end(), wav, wav + count);
  return 0;  // 0 = go on
}

class EspeakVoice : public engine::Voice {
 public:
  // espeak-ng starts here, on the speech service's worker thread (it reads its voice data and
  // looks for a sound server it will not use: one or two milliseconds the start is spared).
  void Start() override {
    rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, 0);
    if (rate_ <= 0) {
      engine::Log::Warning("speech: espeak-ng could not start (is espeak-ng-data installed?); words are not spoken");
      return;
    }
    espeak_SetSynthCallback(Collect);
    espeak_SetParameter(espeakRATE, 150, 0);  // a little slower than normal: learners listen
  }
  engine::AudioClip Synthesize(const std::string& text, const std::string& language) override {
    if (rate_ <= 0) return {};
    if (language != voice_) {
      const std::string name = language == "en" ? "en-us" : language;
      if (espeak_SetVoiceByName(name.c_str()) != EE_OK) {
        engine::Log::Warningf("speech: no voice for '", name, "'");
        return {};
      }
      voice_ = language;
    }
    std::vector<int16_t> samples;
    g_target = &samples;
    const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                          espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    g_target = nullptr;
    if (err != EE_OK || samples.empty()) {
      engine::Log::Warningf("speech: could not speak '", text, "'");
      return {};
    }
    return engine::AudioClip::FromPcm16("speech", samples.data(), samples.size(), rate_, 1);
  }
  // The speech service's worker thread starts espeak-ng and makes every clip: espeak-ng is
  // used by that one thread alone.
  bool RunsOffMainThread() const override { return true; }

 private:
  int rate_ = 0;
  std::string voice_;
};

}  // namespace

std::unique_ptr<engine::Voice> MakeEspeakVoice() { return std::make_unique<EspeakVoice>(); }

}  // namespace platform
