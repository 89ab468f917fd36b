// The operating system's services that the game asks for: opening a link, sharing a message,
// the clipboard, the public download folder, quitting and capturing the screen. A desktop
// implementation lives in platform/os; without one (tests, headless runs) requests are only
// logged.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/draw_list.h"

namespace engine {

class OsServices {
 public:
  virtual ~OsServices() = default;
  virtual void OpenUrl(const std::string& url) = 0;
  // Shares a message with a link (a share sheet where there is one; the desktop copies both).
  virtual void Share(const std::string& subject, const std::string& link) = 0;
  // The user's download folder; empty when there is none.
  virtual std::string DownloadFolder() = 0;
  // Puts `text` on the clipboard; false where there is none (then Share is the way out).
  virtual bool CopyToClipboard(const std::string& /*text*/) { return false; }
};

class Os {
 public:
  static void Install(std::unique_ptr<OsServices> services);
  static void OpenUrl(const std::string& url);
  static void Share(const std::string& subject, const std::string& link);
  static std::string DownloadFolder();
  static bool CopyToClipboard(const std::string& text);  // false without a clipboard
  // What a share hands on as one text: the message, then the link on its own line.
  static std::string ShareText(const std::string& subject, const std::string& link);
  static const std::string& LastRequest();  // what was asked last (tests)

  // ---- quitting from inside the game
  // Whether this program's run loop ends on request (a browser page cannot close itself);
  // setting it also forgets an earlier request.
  static void SetCanQuit(bool canQuit);
  static bool CanQuit();
  // Asks the run loop to end after the current frame; ignored (logged) when it cannot.
  static void RequestQuit();
  static bool QuitRequested();

  // ---- screen capture
  // Writes a drawn frame to a PNG file; installed by the program where a renderer can.
  using FrameWriter = std::function<bool(const DrawList& frame, const std::string& path)>;
  static void SetFrameWriter(FrameWriter writer);
  static bool CanCapture();
  // The next frame drawn is written to `path`, then `done(ok)` runs on the main thread. A
  // program without a frame writer answers false at once; a later request replaces an
  // unserved one, whose `done` gets false.
  static void CaptureNextFrame(const std::string& path, std::function<void(bool ok)> done);
  // Serves a waiting capture with `frame` (the run loop calls it after each frame drawn).
  static void ServeCapture(const DrawList& frame);
};

}  // namespace engine
