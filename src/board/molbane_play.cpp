// Playing the board: touch reading, selection, pair removal with its line, and the helpers —
// hint, re-deal, automatic removal and the decorative clouds.
#include <algorithm>
#include <string>

#include "board/board_sight.h"
#include "board/camera_controller.h"
#include "board/molbane.h"
#include "board/p_cloud.h"
#include "core/palette.h"
#include "core/rm.h"
#include "core/sm.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "engine/world2d/physics2d.h"
#include "engine/world2d/world2d.h"

using engine::Vec3;
using engine::Vec3Int;

namespace {

constexpr int kRedealTries = 100;
constexpr float kLineHold = 0.2f;       // seconds the finished line stays
constexpr float kStarDelay = 0.2f;      // seconds before the star sets off
constexpr int kLinePoolSize = 4;
constexpr engine::Color kLineColor = engine::Color::Rgb255(255, 226, 92);  // bright on the slate tiles

void PlaySfx(engine::AudioClip SM::*clip) {
  if (SM* sm = SM::inst()) sm->PlaySfxRandomPitch(sm->*clip);
}

std::string TextOf(const BoardServices& s, const std::string& id) { return s.text ? s.text(id) : id; }

template <typename T>
void Erase(std::vector<T>& list, const T& value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// ---- touch reading --------------------------------------------------------------------------

engine::Camera* Molbane::TouchCamera() const {
  if (touchCameraSource) return touchCameraSource();
  if (CameraController* cc = CameraController::inst(); cc && cc->camMain) return cc->camMain;
  return engine::Camera::main();
}

bool Molbane::PointerOverUi() const {
  auto over = [](engine::Component* c) {
    auto* es = dynamic_cast<engine::EventSystem*>(c);
    return es && es->isActiveAndEnabled() && es->IsPointerOverGameObject();
  };
  return over(engine::EventSystem::current) || over(currentEventSystem);
}

// A new press of the pointer (a touch counts) that is not over UI is cast into the world
// through the camera; a hit on a tile's collider starts that tile's touch routine. Ring and
// removed tiles have their colliders off, so they are never hit.
void Molbane::Update() {
  // What the board shows follows the game: out of sight while the round is paused, and
  // listening tiles while the game asks for them (the labels are rendered again on a change).
  BoardSight::FollowPause(*this);
  if (const bool listening = services.listeningTiles && services.listeningTiles(); listening != BoardItemWord::listeningTiles) {
    BoardItemWord::listeningTiles = listening;
    for (Vec3Int c : usedItemCoords)
      if (BoardItemWord* tile = ItemAt(c)) tile->RenderLabel();
  }
  if (!currentEventSystem) return;  // no board built yet
  const engine::Input& in = engine::World::Current().input();
  if (!in.PointerDown() || PointerOverUi()) return;
  engine::Camera* cam = TouchCamera();
  if (!cam) return;
  const engine::Vec2 p = in.PointerPosition();
  const Vec3 world = cam->ScreenToWorldPoint({p.x, p.y, 0});
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(world.xy(), {0, 0});
  if (!hit) return;
  if (BoardItemWord* item = hit.collider->GetComponent<BoardItemWord>()) Touch(item);
}

void Molbane::Touch(BoardItemWord* item) { StartCoroutine(TouchDownItem(item)); }

// ---- selection and removal ------------------------------------------------------------------

engine::Routine Molbane::TouchDownItem(BoardItemWord* item) {
  // A listening word tile is the only way to hear its word: it speaks at every touch, also
  // while the board is busy, and the meaning tile stays silent (its sound would tell which
  // speaker to look for instead of the learner's understanding of it).
  const bool listening = BoardItemWord::listeningTiles;
  if (listening && item && item->isEnglishWord && item->m_State == E_BoardItemState::Used && services.speak)
    services.speak(item->word);
  if (IsWating || !item || item->m_State != E_BoardItemState::Used) co_return;
  if (!listening && services.speak) services.speak(item->word);
  if (services.tileTouched) services.tileTouched(item->word);
  if (selectedItems.empty()) {
    SelectItem(item);
    co_return;
  }
  if (selectedItems.size() != 1) co_return;
  BoardItemWord* first = selectedItems.front();
  if (first == item) {  // a second touch toggles the selection off
    DeSelectItem(item);
    co_return;
  }
  PlaySfx(&SM::S_ItemSelect);
  if (!BoardItemWord::IsPair(item, first)) {  // the wrong partner: it becomes the selection
    // A first tile already on its way out was paired right: the learner has just moved on.
    if (services.wrongPair && first->m_State == E_BoardItemState::Used)
      services.wrongPair(first->word, item->word, item->isEnglishWord ? item->word : item->mean);
    DeSelectItem(first);
    if (CameraController* cc = CameraController::inst()) cc->ShakeCameraStyle2(0.35f, 0.4f);
    SelectItem(item);
    first->FlashWrong();  // both flash red with a sound of their own
    item->FlashWrong();
    PlaySfx(&SM::S_WrongPair);
    co_return;
  }
  std::optional<CornerPath> path;
  if (!MatchCheck(first, item, path)) {  // the right pair but no free path: the first stays selected
    first->FlashNoPath();
    item->FlashNoPath();
    if (grid) {
      const Vec3 between = (grid->GetCellCenterWorld({first->coord.x, first->coord.y, -2}) +
                            grid->GetCellCenterWorld({item->coord.x, item->coord.y, -2})) * 0.5f;
      BoardItemWord::ShowCue(between, TextOf(services, "Txid_NoPath"));
    }
    PlaySfx(&SM::S_NoPath);
    co_return;
  }
  item->Select();
  if (services.pairRemoved) services.pairRemoved(item->word);  // the player's removal, not a helper's
  co_await StartCoroutine(DeleteOnePairCor(first, item, *path));
  if (NeedsRedeal()) StartCoroutine(InterMingleCor(false));
}

void Molbane::SelectItem(BoardItemWord* item) {
  if (!item || std::find(selectedItems.begin(), selectedItems.end(), item) != selectedItems.end()) return;
  selectedItems.push_back(item);
  item->Select();
  PlaySfx(&SM::S_ItemSelect);
}

void Molbane::DeSelectItem(BoardItemWord* boardItem) {
  if (auto it = std::find(selectedItems.begin(), selectedItems.end(), boardItem); it != selectedItems.end()) {
    boardItem->DeSelect();
    selectedItems.erase(it);
  }
  PlaySfx(&SM::S_ItemSelect);
}

// A re-deal is due when nothing connects although tiles remain. While another pair is still
// being removed its tiles block paths only for the moment: that removal checks again when it ends.
bool Molbane::NeedsRedeal() const {
  if (usedItemCoords.empty() || FindMatchingCountAll() > 0) return false;
  for (Vec3Int c : usedItemCoords)
    if (const BoardItemWord* t = ItemAt(c); t && t->m_State == E_BoardItemState::Deleting) return false;
  return true;
}

engine::Routine Molbane::DeleteOnePairCor(BoardItemWord* a, BoardItemWord* b, CornerPath path) {
  if (!a || !b || !grid) co_return;
  const Vec3Int ca = a->coord, cb = b->coord;
  a->SetState(E_BoardItemState::Deleting);
  b->SetState(E_BoardItemState::Deleting);
  if (int32_t* delCount = services.roundDelCount ? services.roundDelCount() : nullptr) ++*delCount;
  if (QOR::PlayerInfo* p = services.player ? services.player() : nullptr) p->m_DeletePairCount = QOR::SaturatingAdd(p->m_DeletePairCount, 1);

  if (std::optional<std::vector<Vec3Int>> cells = PathToTile(path)) co_await StartCoroutine(DrawLineCor(std::move(*cells)));

  Erase(hintList, a);
  Erase(hintList, b);
  const Vec3 atA = grid->GetCellCenterWorld({ca.x, ca.y, -1});  // one layer in front of the board
  const Vec3 atB = grid->GetCellCenterWorld({cb.x, cb.y, -1});
  const engine::Prefab* effect =
      P_ItemDestroyEffect.empty()
          ? nullptr
          : P_ItemDestroyEffect[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(P_ItemDestroyEffect.size())))];
  SpawnDestroyEffect(effect, atA);
  SpawnDestroyEffect(effect, atB);
  if (QOR::PlayerInfo* p = services.player ? services.player() : nullptr) p->SetScoreCur(QOR::SaturatingAdd(p->ScoreCur(), 1));
  const bool matchSetting = services.isMatchSetting && services.isMatchSetting();
  if (!matchSetting && services.flyStarToScore) services.flyStarToScore(atA, kStarDelay);
  Erase(selectedItems, a);
  Erase(selectedItems, b);
  emptyItemCoords.push_back(ca);
  emptyItemCoords.push_back(cb);
  Erase(usedItemCoords, ca);
  Erase(usedItemCoords, cb);
  for (BoardItemWord* t : {a, b}) {
    t->ClearOnly();
    t->m_DisableCollider();
  }
  PlaySfx(&SM::S_ItemDelete);
}

// The line grows cell by cell: each step takes (cell width / 75) s. Each step adds the
// frame's time step to what the last step left over, so at a low frame rate several steps
// finish in one frame; a step that finishes carries its excess into the next, which also
// adds this frame's time step again (the line is a little quicker than its cells' time).
engine::Routine Molbane::DrawLineCor(std::vector<Vec3Int> path) {
  if (path.size() < 2 || !grid) co_return;
  if (lineRenderers.empty()) MakeLinePool();
  engine::LineRenderer* line = lineRenderers[static_cast<size_t>(lineRendererIndex) % lineRenderers.size()];
  ++lineRendererIndex;
  IsDrawLine = true;
  const float cellTime = LineCellTime();
  auto at = [this](Vec3Int c) { return grid->GetCellCenterWorld({c.x, c.y, 0}) + Vec3{0, 0, -1}; };
  float carry = 0;

  line->SetPositionCount(1);
  line->SetPosition(0, at(path[0]));
  co_await engine::WaitForNextFrame();

  if (std::any_of(path.begin(), path.end(), [this](Vec3Int c) { return IsRingCell(c); }))
    if (CameraController* cc = CameraController::inst()) cc->Zoom(1.15f, 0.03f, 0.3f);

  for (size_t i = 1; i < path.size(); ++i) {
    const Vec3 from = at(path[i - 1]), to = at(path[i]);
    line->SetPositionCount(static_cast<int>(i) + 1);
    for (float elapsed = carry;;) {
      elapsed += engine::Time::deltaTime();
      const float t = cellTime > 0 ? elapsed / cellTime : 1.0f;
      line->SetPosition(static_cast<int>(i), from + (to - from) * std::min(t, 1.0f));
      if (t >= 1) {
        carry = elapsed - cellTime;
        break;
      }
      co_await engine::WaitForNextFrame();
    }
  }

  co_await engine::WaitForSeconds(kLineHold);
  co_await engine::WaitForNextFrame();
  line->SetPositionCount(0);
  IsDrawLine = false;
}

void Molbane::MakeLinePool() {
  for (int i = 0; i < kLinePoolSize; ++i) {
    engine::GameObject* obj = engine::GameObject::Create("LineRenderer_" + std::to_string(i), gameObject());
    auto* line = obj->AddComponent<engine::LineRenderer>();
    line->width = 0.16f;
    line->color = kLineColor;
    line->sortingOrder = 20;  // over the tiles
    lineRenderers.push_back(line);
  }
}

// The effect where a removed tile was: the chosen template, or a bright burst.
void Molbane::SpawnDestroyEffect(const engine::Prefab* effect, Vec3 at) {
  if (effect) {
    if (engine::GameObject* obj = engine::Resources::Instantiate(effect)) {
      obj->transform.SetPosition(at);
      obj->transform.localRotation = 0;
    }
    return;
  }
  engine::GameObject* obj = engine::GameObject::Create("ItemDestroyEffect", nullptr, false);
  obj->transform.SetPosition(at);
  auto* burst = obj->AddComponent<engine::ParticleBurst>();
  burst->count = 20;
  burst->speedMin = 2.5f;
  burst->speedMax = 6;
  burst->lifetime = 0.55f;
  burst->startSize = 0.28f;
  burst->startColor = kLineColor;
  burst->endColor = QOR::Palette::C_Hint.WithAlpha(0);
  burst->sortingOrder = 30;
  obj->SetActive(true);
}

// ---- hint, re-deal, automatic removal -------------------------------------------------------

bool Molbane::Hint() {
  if (!hintList.empty()) return false;
  const auto [a, b] = FindOnepairAndChangeColor();
  if (!a || !b) return false;
  hintList.push_back(a);
  hintList.push_back(b);
  return true;
}

std::pair<BoardItemWord*, BoardItemWord*> Molbane::FindOnepairAndChangeColor() {
  const TilePair pair = FindOnePair();
  if (pair.first && pair.second) {
    const engine::Color hint = RM::inst() ? RM::inst()->C_Hint : QOR::Palette::C_Hint;
    pair.first->SetBackground(hint);
    pair.second->SetBackground(hint);
    if (services.hintShown) services.hintShown(pair.first->word);  // a hint or a search item showed the pair
  }
  return {pair.first, pair.second};
}

namespace {
bool Shown(const engine::Weak<engine::GameObject>& w) {
  return w && !w->IsDestroyPending() && w->activeInHierarchy();
}
}  // namespace

engine::Routine Molbane::InterMingleCor(bool changeMessage) {
  if (changeMessage) {
    engine::Weak<engine::GameObject> window =
        services.noticeWindow ? services.noticeWindow(TextOf(services, "Textid_Notice_AutoReAssignment"), "OK") : nullptr;
    while (Shown(window)) co_await engine::WaitForNextFrame();
    co_await engine::WaitForSeconds(0.75f);
  }
  RedealUntilConnectable();
}

bool Molbane::RedealUntilConnectable() {
  lastRedealTries = 0;
  while (lastRedealTries < kRedealTries) {
    ++lastRedealTries;
    InterMingleInternal(nullptr);
    if (FindMatchingCountAll() > 0) return true;
  }
  // Nothing unlocks the board: the round counts as won, and the board shows it — the
  // remaining tiles go (a pair still being removed finishes by itself).
  engine::Log::Infof("Molbane: ", kRedealTries, " re-deals left no connectable pair; the remaining tiles are cleared");
  for (Vec3Int c : usedItemCoords) {
    BoardItemWord* t = ItemAt(c);
    if (!t || t->m_State != E_BoardItemState::Used) continue;
    Erase(selectedItems, t);
    Erase(hintList, t);
    t->ClearOnly();
    t->m_DisableCollider();
    emptyItemCoords.push_back(c);
  }
  usedItemCoords.clear();
  return false;
}

void Molbane::FindOnepairAndDel() {
  if (IsWating) return;
  StartCoroutine(FindOnepairAndDelCor());
}

engine::Routine Molbane::FindOnepairAndDelCor() {
  if (IsWating) co_return;
  IsWating = true;
  const TilePair pair = FindOnePair();
  if (pair.first && pair.second) co_await StartCoroutine(DeleteOnePairCor(pair.first, pair.second, *pair.path));
  if (FindMatchingCountAll() == 0 && !usedItemCoords.empty() && services.noticeWindow)
    services.noticeWindow(TextOf(services, "Texid_Notice_NoMoreMatch"), TextOf(services, "Txid_Ok"));
  IsWating = false;
}

// ---- decorative clouds ----------------------------------------------------------------------

engine::Routine Molbane::_CloudStartCor() {
  for (;;) {
    co_await engine::WaitForSeconds(engine::Random::Range(6.0f, 12.0f));
    if (!isValid_ || !grid) continue;
    const RM* rm = RM::inst();
    engine::GameObject* obj = nullptr;
    if (rm && rm->P_Cloud) obj = engine::Resources::Instantiate(rm->P_Cloud);
    P_Cloud* cloud = obj ? obj->GetComponent<P_Cloud>() : nullptr;
    if (!cloud) {
      if (obj) engine::GameObject::Destroy(obj);
      obj = engine::GameObject::Create("P_Cloud");
      auto* look = obj->AddComponent<engine::SpriteRenderer>();
      look->size = {2.2f, 1.3f};
      look->color = engine::Color(1, 1, 1, 0.16f);
      look->sortingOrder = -5;  // behind the tiles
      cloud = obj->AddComponent<P_Cloud>();
    }
    const float scale = engine::Random::Range(0.5f, 3.0f);
    obj->transform.localScale = {scale, scale, scale};
    if (auto* look = obj->GetComponentInChildren<engine::SpriteRenderer>(true)) {
      static const std::vector<engine::IconKind> kIcons{engine::IconKind::Cloud};
      const std::vector<engine::IconKind>& icons = rm && !rm->SPRITE_Icons.empty() ? rm->SPRITE_Icons : kIcons;
      look->sprite = {engine::SpriteShape::Icon, 0,
                      icons[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(icons.size())))]};
    }
    const Vec3 low = grid->GetCellCenterWorld({0, 0, 0});
    const Vec3 high = grid->GetCellCenterWorld({0, rowCount - 1, 0});
    const float y = engine::Random::Range(low.y, high.y);
    const float endX = grid->GetCellCenterWorld({colCount, 0, 0}).x;  // one column beyond the ring
    cloud->MoveStart({low.x, y, -5}, {endX, y, -5}, engine::Random::Range(12.0f, 24.0f), false);
  }
}

void Molbane::DestroyClouds() {
  if (!engine::World::HasCurrent()) return;
  std::vector<P_Cloud*> clouds;
  for (const auto& root : engine::World::Current().Roots()) root->GetComponentsInChildren(clouds, true);
  for (P_Cloud* c : clouds) engine::GameObject::Destroy(c->gameObject());
}
