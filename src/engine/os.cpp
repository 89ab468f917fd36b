#include "engine/os.h"

#include "engine/log.h"

namespace engine {
namespace {
std::unique_ptr<OsServices>& Installed() {
  static std::unique_ptr<OsServices> s;
  return s;
}
std::string& Last() {
  static std::string s;
  return s;
}
}  // namespace

void Os::Install(std::unique_ptr<OsServices> services) { Installed() = std::move(services); }

void Os::OpenUrl(const std::string& url) {
  Last() = "open " + url;
  if (Installed()) Installed()->OpenUrl(url);
  else Log::Infof("open link: ", url);
}

void Os::Share(const std::string& subject, const std::string& link) {
  Last() = "share " + subject + " " + link;
  if (Installed()) Installed()->Share(subject, link);
  else Log::Infof("share: ", subject, " ", link);
}

std::string Os::DownloadFolder() { return Installed() ? Installed()->DownloadFolder() : std::string(); }

const std::string& Os::LastRequest() { return Last(); }

}  // namespace engine
