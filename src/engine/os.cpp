/*
 * Passes the game's requests on to an installed services object, and keeps a quit flag and a
 * single pending screen capture. All state sits in function-local statics, built on first use and
 * shared by the whole process. A capture begins in CaptureNextFrame and ends with one call of its
 * callback: from ServeCapture, from a later request that replaces it, or from the writer being
 * taken away.
 */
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
struct QuitState {
  bool canQuit = false, requested = false;
};
QuitState& Quit() {
  static QuitState q;
  return q;
}
struct Capture {
  Os::FrameWriter writer;
  std::string path;
  std::function<void(bool)> done;
  bool waiting = false;
};
Capture& Captures() {
  static Capture c;
  return c;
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

bool Os::CopyToClipboard(const std::string& text) {
  // Recorded before the services are checked, so LastRequest shows the copy even when the answer
  // is false.
  Last() = "copy " + text;
  return Installed() && Installed()->CopyToClipboard(text);
}

std::string Os::ShareText(const std::string& subject, const std::string& link) {
  return subject.empty() ? link : subject + "\n" + link;
}

const std::string& Os::LastRequest() { return Last(); }

void Os::SetCanQuit(bool canQuit) { Quit() = {canQuit, false}; }
bool Os::CanQuit() { return Quit().canQuit; }

void Os::RequestQuit() {
  if (!Quit().canQuit) {
    Log::Warning("quit: this program cannot end itself; close its window or page instead");
    return;
  }
  Log::Info("quit requested");
  Quit().requested = true;
}

bool Os::QuitRequested() { return Quit().requested; }

void Os::SetFrameWriter(FrameWriter writer) {
  Capture& c = Captures();
  c.writer = std::move(writer);
  // Without a writer the waiting capture could not succeed, so its callback hears false now.
  // Swapping one writer for another leaves the capture waiting for the new one.
  if (!c.writer && c.waiting) {
    c.waiting = false;
    if (auto done = std::move(c.done)) done(false);
  }
}

bool Os::CanCapture() { return static_cast<bool>(Captures().writer); }

void Os::CaptureNextFrame(const std::string& path, std::function<void(bool ok)> done) {
  Capture& c = Captures();
  if (!c.writer) {
    Log::Warningf("screen capture: this program draws no frames to capture (", path, " not written)");
    if (done) done(false);
    return;
  }
  if (c.waiting) {
    if (auto earlier = std::move(c.done)) earlier(false);
  }
  c.path = path;
  c.done = std::move(done);
  c.waiting = true;
}

void Os::ServeCapture(const DrawList& frame) {
  Capture& c = Captures();
  if (!c.waiting) return;
  // Cleared before the callback runs, and `done` is moved to a local below, so a callback that
  // asks for another capture sets up a fresh request for a later frame.
  c.waiting = false;
  const bool ok = c.writer && c.writer(frame, c.path);
  if (auto done = std::move(c.done)) done(ok);
}

}  // namespace engine
