// One run of the maze mode: a cave map becomes the maze image, the maze is carved, drawn as
// shapes in the 2D world and peopled: the player at the dead end where the carving began,
// the exit at the farthest dead end, a monster in each of a few other dead ends, each with a
// word, and coins at a few crossroads. The player steers with the joystick window's pad,
// the arrow keys or a gamepad's d-pad, WASD, a tap on the side of the maze to run to (a tap
// on the player stops the run) or a joystick axis; meeting a monster starts a fight; beating
// it shows its word's meaning. When the game offers it, meeting a monster first asks for
// its word's meaning among three: a right pick beats it at once, a wrong one starts the fight. A fallen player loses a heart and starts again where it
// began; the run ends at the exit or when the last heart is gone, and reports its time, the
// monsters beaten and the coins taken. The view is the whole maze from above (the player as
// its top-view marker) or a closer view that follows the player. With `autoplay` the player
// walks the shortest way to the exit by itself.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "maze/canvas_joystic.h"
#include "maze/maze_actors.h"
#include "maze/maze_decorations.h"
#include "maze/maze_manager.h"
#include "maze/maze_services.h"
#include "maze/random_map_generator.h"

class MazeStage : public engine::Component {
 public:
  static constexpr int32_t kImageRows = 13, kImageCols = 9;  // a portrait maze of 27 x 19 tiles
  static constexpr int kMaxMonsters = 5;
  static constexpr int kMaxCoins = 8;
  static constexpr int kHearts = 3;
  static constexpr float kCharViewZoom = 1.8f;  // the close view shows this much less

  MazeServices services;
  bool autoplay = false;
  float joyH = 0, joyV = 0;  // a joystick's axes (-1 .. 1), read every frame
  // The part of the camera's view the maze fills (viewport fractions): below it the pad.
  float viewBottom = 0.1f, viewTop = 0.97f;

  // Builds a maze from the seed; false when no maze with a start, an exit and room to walk
  // could be made.
  bool Build(int32_t seed);
  void Update() override;

  MazeManager& maze() { return mm_; }
  PlayerController* player() const { return player_; }
  const std::vector<MonsterBase*>& monsters() const { return monsters_; }  // those still standing
  MazeTile* exitTile() const { return exit_; }
  bool IsOver() const { return over_; }
  const std::vector<CoinGold*>& coins() const { return coins_; }  // those still lying
  int hearts() const { return hearts_; }
  int32_t viewState() const { return view_; }

  // A press of the pad: a direction runs, Mid stops the run.
  void Command(E_MazeDir dir);
  // Between the whole maze from above and the close view that follows the player.
  void ChangeView();
  // The window's presses steer this run; its heart counter shows the hearts left.
  void AttachJoystick(Canvas_Joystic* window);
  void OnDestroy() override;

 private:
  RandomMapGenerator rmg_;
  MazeManager mm_;
  MazeCamera* camera_ = nullptr;
  PlayerController* player_ = nullptr;
  std::vector<MonsterBase*> monsters_;
  MazeTile* exit_ = nullptr;
  float startTime_ = 0;
  int beaten_ = 0;
  int monsterCount_ = 0;
  int coinsTaken_ = 0;
  int hearts_ = kHearts;
  bool over_ = false;
  std::vector<CoinGold*> coins_;
  engine::Weak<engine::GameObject> joystick_;
  Canvas_Joystic* joystickWindow_ = nullptr;
  int32_t view_ = CamTopView;
  int popupsLastFrame_ = 0;
  bool quizOpen_ = false;    // a monster's question waits for the player's pick  // pop-ups open at the last steering frame
  // The camera as the stage found it, put back when the close view ends or the stage goes.
  bool cameraSaved_ = false;
  float savedSize_ = 5;
  engine::Vec3 savedCameraPos_;
  engine::RoutineHandle respawn_;

  void DrawTiles(engine::GameObject* root);
  void Steer();
  void AutoSteer();
  void MeetMonsters();
  void TakeCoins();
  void FollowPlayer();
  void Fallen();
  engine::Routine Respawn();
  void ShowHearts();
  void Finish(bool reachedExit);
  void Event(const std::string& line) const;
};
