// The speech voice on the desktop: espeak-ng in synchronous mode, which hands 22,050 Hz
// 16-bit mono samples to a callback without any sound device. espeak-ng is one process-wide
// instance and not thread-safe: only the speech service's worker thread calls it
// (engine/speech.h), from its start to every clip, one at a time.
#pragma once
#include <memory>

#include "engine/speech.h"

namespace platform {

// espeak-ng starts with the speech worker; when it cannot (no voice data installed) that is
// logged once and the game stays silent.
std::unique_ptr<engine::Voice> MakeEspeakVoice();

}  // namespace platform
