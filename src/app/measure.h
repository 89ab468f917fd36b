// Measurements of the real program (`molbane --measure`): start-up to the first lobby frame
// drawn (and where that time goes), the cost of the game update and of drawing per frame while
// a round is played, and the peak resident memory.
//
// Every measured frame is drawn by the desktop backend's own painter (SdlRenderer, its shape,
// icon and text caches kept for the whole run, as a window keeps them): by default with SDL's
// software renderer into an off-screen surface in the pixel format of an X11 window's surface,
// which needs no display; with MOLBANE_MEASURE_WINDOW=1 and a display, into a real window
// through the renderer SDL picks for it (as the game's window does), presented every frame.
#pragma once
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"

class Measure {
 public:
  using Clock = std::chrono::steady_clock;
  // Made once loading is done (settings, store, the main scene with its managers).
  explicit Measure(Clock::time_point processStart);
  ~Measure();

  // After each frame: the frame's update time, its draw list, and whether the lobby shows.
  void Frame(double updateSeconds, const engine::DrawList& list, bool lobbyShown, bool roundRunning);
  bool Enough() const { return updates_.size() >= 600; }
  void Report(std::FILE* out) const;

 private:
  Clock::time_point start_, loaded_;
  double startupMs_ = -1;
  double firstUpdatesMs_ = 0, firstDrawMs_ = 0;  // the frames up to the first lobby frame
  std::vector<double> updates_, draws_;
  struct Target;                  // where frames are drawn, kept for the whole run
  std::unique_ptr<Target> target_;
};
