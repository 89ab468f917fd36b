// The desktop's services: links open in the user's browser through xdg-open, sharing opens
// the link (the desktop has no share sheet), downloads live in XDG_DOWNLOAD_DIR or ~/Downloads.
#pragma once
#include <memory>

#include "engine/os.h"

namespace platform {
std::unique_ptr<engine::OsServices> MakeDesktopOs();
}
