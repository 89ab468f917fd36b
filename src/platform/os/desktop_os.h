// The desktop's services: links open in the user's browser through xdg-open, sharing opens
// the link (the desktop has no share sheet), downloads live in XDG_DOWNLOAD_DIR or ~/Downloads.
#pragma once
#include <memory>
#include <string>

#include "engine/os.h"

namespace platform {
std::unique_ptr<engine::OsServices> MakeDesktopOs();

// The address a browser opens for `url`: web links as they are, store links ("market://")
// as the store's web pages, spaces written as %20; empty for anything else, which is never
// opened: other schemes, a web link without a plain host name (letters, digits, dots,
// hyphens, an optional port), and links holding control characters.
std::string DesktopLinkFor(const std::string& url);
}
