// The browser's services behind the engine's interfaces: speech through the page's speech
// synthesis, links in a new tab, sharing through the Web Share interface (else the clipboard),
// the clipboard, and screenshots offered as PNG downloads. Each is silent where the browser
// lacks it.
#pragma once
#include <memory>

#include "engine/os.h"
#include "engine/speech.h"

namespace platform::web {

std::unique_ptr<engine::Voice> MakeWebVoice();
std::unique_ptr<engine::OsServices> MakeWebOs();
// Writes a captured frame as a download named like `path`'s file; the canvas holds the frame
// just drawn, so it is what the page shows.
bool DownloadFrame(const engine::DrawList& frame, const std::string& path);

}  // namespace platform::web
