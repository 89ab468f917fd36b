// The desktop's services: links open in the user's browser through xdg-open; sharing puts
// the message and the link on the clipboard (the desktop has no share sheet); the download
// folder is the user-dirs file's XDG_DOWNLOAD_DIR, else ~/Downloads.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/os.h"

namespace platform {
// `clipboard` puts a text on the desktop's clipboard (the window backend's; false without one).
using ClipboardWriter = std::function<bool(const std::string& text)>;
std::unique_ptr<engine::OsServices> MakeDesktopOs(ClipboardWriter clipboard = nullptr);

// The address a browser opens for `url`: web links as they are, store links ("market://")
// as the store's web pages, spaces written as %20; empty for anything else, which is never
// opened: other schemes, a web link without a plain host name (letters, digits, dots,
// hyphens, an optional port), and links holding control characters.
std::string DesktopLinkFor(const std::string& url);
}
