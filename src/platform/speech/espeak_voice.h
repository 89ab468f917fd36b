// The speech voice on the desktop: espeak-ng in synchronous mode, which hands 22,050 Hz
// 16-bit mono samples to a callback without any sound device. espeak-ng is one process-wide
// instance and not thread-safe: it starts on the main thread, and from then on only the speech
// service's worker thread calls it (engine/speech.h), one clip at a time.
#pragma once
#include <memory>

#include "engine/speech.h"

namespace platform {

// Null when espeak-ng cannot start (no voice data installed): the game stays silent.
std::unique_ptr<engine::Voice> MakeEspeakVoice();

}  // namespace platform
