// A playable board: the board fixture plus a camera controller over the board (540 x 960
// window, default zoom 8.2), a sound manager, probes in the board's services, simulated
// pointer touches at a tile's screen place, and hand-built layouts (tiles and walls).
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/board_fixture.h"
#include "board/camera_controller.h"
#include "core/sm.h"
#include "engine/audio/audio_source.h"
#include "engine/input.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world2d.h"

class PlayFixture : public BoardFixture {
 protected:
  static constexpr float kZoom = 8.2f;

  void SetUp() override {
    BoardFixture::SetUp();
    world.screenWidth = 540;
    world.screenHeight = 960;
    engine::InstallWorld2D(world);
    engine::GameObject* holder = engine::GameObject::Create("camMainHolder", nullptr, false);
    holder->transform.localPosition = {6, 7, -10};  // the centre of the 14 x 6 board of 2 x 1 cells
    cam = engine::GameObject::Create("Main Camera", holder)->AddComponent<engine::Camera>();
    cc = holder->AddComponent<CameraController>();
    holder->SetActive(true);
    cc->SetDefaultZoom(kZoom);

    engine::GameObject* sound = engine::GameObject::Create("SM", nullptr, false);
    sound->AddComponent<engine::AudioSource>();
    sound->AddComponent<engine::AudioSource>();
    sm = sound->AddComponent<SM>();
    sound->SetActive(true);

    BoardServices& s = board->services;
    s.player = [this] { return &player; };
    s.roundDelCount = [this] { return &delCount; };
    s.speak = [this](const std::string& w) { spoken.push_back(w); };
    s.isMatchSetting = [this] { return matchSetting; };
    s.flyStarToScore = [this](engine::Vec3 from, float delay) { stars.push_back({from, delay}); };
    s.text = [](const std::string& id) { return "text:" + id; };
    s.noticeWindow = [this](const std::string& msg, const std::string& button) {
      notices.push_back(msg + "|" + button);
      return static_cast<engine::GameObject*>(nullptr);
    };
  }

  void Frame(float dt = 1 / 60.0f) { world.Step(dt); }
  void RunFor(float seconds, float dt = 1 / 60.0f) {
    for (float t = 0; t < seconds; t += dt) world.Step(dt);
  }
  // A finger on the tile for one frame: down before the frame, up after it.
  void Touch(const BoardItemWord* tile, float dt = 1 / 60.0f) {
    const engine::Vec3 at = cam->WorldToScreenPoint(tile->transform().Position());
    Feed(engine::InputEvent::Type::PointerDown, {at.x, at.y});
    world.Step(dt);
    Feed(engine::InputEvent::Type::PointerUp, {at.x, at.y});
  }
  void Feed(engine::InputEvent::Type type, engine::Vec2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    world.input().Feed(e);
  }

  // A Used tile that the board's lists know about.
  BoardItemWord* Tile(int x, int y, int seq, bool isWord) {
    BoardItemWord* t = Put(x, y, seq, isWord);
    t->word = "word" + std::to_string(seq);
    board->usedItemCoords.push_back({x, y, 0});
    Unlist(x, y);
    return t;
  }
  // A cell that blocks every path and never takes part in play.
  void Wall(int x, int y) {
    Put(x, y, -100 - x - 10 * y, true, E_BoardItemState::DontUse);
    Unlist(x, y);
  }
  void Unlist(int x, int y) {
    auto& e = board->emptyItemCoords;
    e.erase(std::remove(e.begin(), e.end(), engine::Vec3Int{x, y, 0}), e.end());
  }
  // Walls everywhere in the interior except the listed cells.
  void WallAllBut(const std::vector<engine::Vec3Int>& open) {
    for (int y = 1; y <= 12; ++y)
      for (int x = 1; x <= 4; ++x)
        if (std::find(open.begin(), open.end(), engine::Vec3Int{x, y, 0}) == open.end() &&
            board->ItemAt({x, y, 0})->m_State == E_BoardItemState::Empty)
          Wall(x, y);
  }
  int Sounds() const { return sm->SfxChannel()->OneShotCount(); }
  bool Selected(const BoardItemWord* t) const {
    return std::find(board->selectedItems.begin(), board->selectedItems.end(), t) != board->selectedItems.end();
  }

  engine::Camera* cam = nullptr;
  CameraController* cc = nullptr;
  SM* sm = nullptr;
  QOR::PlayerInfo player;
  int32_t delCount = 0;
  bool matchSetting = false;
  std::vector<std::string> spoken, notices;
  std::vector<std::pair<engine::Vec3, float>> stars;
};
