#include "platform/os/desktop_os.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/log.h"

extern char** environ;

namespace platform {
namespace {

// Only web links are handed on, as one argument with no shell in between: a link taken from
// settings can then never become a command.
bool IsWebLink(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
}

class DesktopOs : public engine::OsServices {
 public:
  DesktopOs() { signal(SIGCHLD, SIG_IGN); }  // the opener's exit is not waited for
  void OpenUrl(const std::string& url) override {
    if (!IsWebLink(url)) {
      engine::Log::Warningf("open link: refused '", url, "' (not a web link)");
      return;
    }
    std::string target = url;
    if (target.rfind("market://", 0) == 0) target = "https://play.google.com/store/" + target.substr(9);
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

}  // namespace platform
