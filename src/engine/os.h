// The operating system's services that the game asks for: opening a link, sharing a message,
// the public download folder. A desktop implementation lives in platform/os; without one
// (tests, headless runs) requests are only logged.
#pragma once
#include <memory>
#include <string>

namespace engine {

class OsServices {
 public:
  virtual ~OsServices() = default;
  virtual void OpenUrl(const std::string& url) = 0;
  // Shares a message with a link (a share sheet on phones; the desktop copies and opens the link).
  virtual void Share(const std::string& subject, const std::string& link) = 0;
  // The user's download folder; empty when there is none.
  virtual std::string DownloadFolder() = 0;
};

class Os {
 public:
  static void Install(std::unique_ptr<OsServices> services);
  static void OpenUrl(const std::string& url);
  static void Share(const std::string& subject, const std::string& link);
  static std::string DownloadFolder();
  static const std::string& LastRequest();  // what was asked last (tests)
};

}  // namespace engine
