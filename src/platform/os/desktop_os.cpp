#include "platform/os/desktop_os.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/log.h"
#include "engine/paths.h"

extern char** environ;

namespace platform {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The link as handed to the browser: spaces written as %20 (a store search may hold one);
// empty when it holds a control character or DEL, which no link needs and which could split
// or disguise it.
std::string EncodeSpaces(const std::string& url) {
  std::string out;
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += "%20";
    } else if (c < 0x20 || c == 0x7F) {
      return {};
    } else {
      out += ch;
    }
  }
  return out;
}

// A web link's host: letters, digits, dots and hyphens, with an optional port. Nothing else
// may stand between "//" and the path: no empty host ("https:///path"), no "user@" in front
// of the real host (which disguises it), no spaces.
bool HasPlainHost(const std::string& url, size_t afterScheme) {
  const size_t end = url.find_first_of("/?#", afterScheme);
  const std::string authority = url.substr(afterScheme, end == std::string::npos ? std::string::npos : end - afterScheme);
  const size_t colon = authority.find(':');
  const std::string host = authority.substr(0, colon);
  if (host.empty()) return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (colon == std::string::npos) return true;
  const std::string port = authority.substr(colon + 1);
  return !port.empty() && port.size() <= 5 &&
         std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class DesktopOs : public engine::OsServices {
 public:
  explicit DesktopOs(ClipboardWriter clipboard) : clipboard_(std::move(clipboard)) {
    signal(SIGCHLD, SIG_IGN);  // the opener's exit is not waited for
  }
  void OpenUrl(const std::string& url) override {
    const std::string target = DesktopLinkFor(url);
    if (target.empty()) {
      engine::Log::Warningf("open link: refused '", url, "' (not a web link to a named host)");
      return;
    }
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
      engine::Log::Warningf("open link: xdg-open is not available for ", target);
  }
  void Share(const std::string& subject, const std::string& link) override {
    if (!CopyToClipboard(engine::Os::ShareText(subject, link))) engine::Log::Infof("share: ", subject, " ", link);
  }
  std::string DownloadFolder() override { return engine::Paths::UserFolder("XDG_DOWNLOAD_DIR", "Downloads"); }
  bool CopyToClipboard(const std::string& text) override { return clipboard_ && clipboard_(text); }

 private:
  ClipboardWriter clipboard_;
};

}  // namespace

std::unique_ptr<engine::OsServices> MakeDesktopOs(ClipboardWriter clipboard) {
  return std::make_unique<DesktopOs>(std::move(clipboard));
}

// Only web links are handed on, as one argument with no shell in between: a link taken from
// settings can then never become a command.
std::string DesktopLinkFor(const std::string& url) {
  std::string web;
  if (StartsWith(url, "https://") || StartsWith(url, "http://")) {
    if (!HasPlainHost(url, url.find("//") + 2)) return {};
    web = url;
  } else if (StartsWith(url, "market://")) {
    const std::string rest = url.substr(9);
    // An app's page lives under "apps/" on the web; a search sits at the store's top level.
    web = StartsWith(rest, "details?") ? "https://play.google.com/store/apps/" + rest
                                       : "https://play.google.com/store/" + rest;
  } else {
    return {};
  }
  return EncodeSpaces(web);
}

}  // namespace platform
