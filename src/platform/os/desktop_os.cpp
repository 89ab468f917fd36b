#include "platform/os/desktop_os.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/log.h"

extern char** environ;

namespace platform {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

class DesktopOs : public engine::OsServices {
 public:
  DesktopOs() { signal(SIGCHLD, SIG_IGN); }  // the opener's exit is not waited for
  void OpenUrl(const std::string& url) override {
    const std::string target = DesktopLinkFor(url);
    if (target.empty()) {
      engine::Log::Warningf("open link: refused '", url, "' (not a web link)");
      return;
    }
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
      engine::Log::Warningf("open link: xdg-open is not available for ", target);
  }
  void Share(const std::string& subject, const std::string& link) override {
    engine::Log::Infof("share: ", subject, " ", link);
    OpenUrl(link);
  }
  std::string DownloadFolder() override {
    if (const char* d = std::getenv("XDG_DOWNLOAD_DIR"); d && *d) return d;
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/Downloads" : std::string();
  }
};

}  // namespace

std::unique_ptr<engine::OsServices> MakeDesktopOs() { return std::make_unique<DesktopOs>(); }

// Only web links are handed on, as one argument with no shell in between: a link taken from
// settings can then never become a command.
std::string DesktopLinkFor(const std::string& url) {
  if (StartsWith(url, "https://") || StartsWith(url, "http://")) return url;
  if (!StartsWith(url, "market://")) return {};
  const std::string rest = url.substr(9);
  // An app's page lives under "apps/" on the web; a search sits at the store's top level.
  if (StartsWith(rest, "details?")) return "https://play.google.com/store/apps/" + rest;
  return "https://play.google.com/store/" + rest;
}

}  // namespace platform
