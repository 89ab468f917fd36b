// One run of the maze mode: a cave map becomes the maze image, the maze is carved, drawn as
// shapes in the 2D world and peopled: the player at the dead end where the carving began,
// the exit at the farthest dead end, a monster in each of a few other dead ends, each with a
// word. The player steers with WASD, a tap on the side of the screen to run to (a tap on the
// player stops the run) or a joystick axis; meeting a monster starts a fight; beating it
// shows its word's meaning. The run ends at the exit or when the player falls, and reports
// its time and the monsters beaten. With `autoplay` the player walks the shortest way to the
// exit by itself.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "maze/maze_actors.h"
#include "maze/maze_manager.h"
#include "maze/maze_services.h"
#include "maze/random_map_generator.h"

class MazeStage : public engine::Component {
 public:
  static constexpr int32_t kImageRows = 13, kImageCols = 9;  // a portrait maze of 27 x 19 tiles
  static constexpr int kMaxMonsters = 5;

  MazeServices services;
  bool autoplay = false;
  float joyH = 0, joyV = 0;  // a joystick's axes (-1 .. 1), read every frame

  // Builds a maze from the seed; false when no maze with a start, an exit and room to walk
  // could be made.
  bool Build(int32_t seed);
  void Update() override;
  void OnDestroy() override;

  MazeManager& maze() { return mm_; }
  PlayerController* player() const { return player_; }
  const std::vector<MonsterBase*>& monsters() const { return monsters_; }  // those still standing
  MazeTile* exitTile() const { return exit_; }
  bool IsOver() const { return over_; }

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
  bool over_ = false;
  float savedOrtho_ = -1;
  engine::Vec3 savedCamPos_;

  void DrawTiles(engine::GameObject* root);
  void Steer();
  void AutoSteer();
  void MeetMonsters();
  void Finish(bool reachedExit);
  void Event(const std::string& line) const;
};
