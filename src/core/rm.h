// RM, the resource catalogue: the templates, effects and colours that the board and the
// screens take from one place. The tile and fly-to-counter templates are loaded by path at
// creation; the colours are the palette's.
#pragma once
#include <vector>

#include "core/palette.h"
#include "core/singleton.h"
#include "engine/resources.h"

class RM : public QOR::MonoSingletone<RM> {
 public:
  const engine::Prefab* P_BoardItem = nullptr;      // not used
  const engine::Prefab* P_BoardItemWord = nullptr;  // "IconHolder/BoardItemWord_New"
  const engine::Prefab* Effect_ExitGate = nullptr;  // not used
  const engine::Prefab* Effect_Die = nullptr;       // not used
  const engine::Prefab* Effect_GroundSlam00 = nullptr;
  const engine::Prefab* CanvasWorld_DirectiveArrow = nullptr;

  engine::Color C_NaverGreen = QOR::Palette::C_NaverGreen;
  engine::Color C_NaverGreenDeep = QOR::Palette::C_NaverGreenDeep;
  engine::Color C_NaverIconGreen = QOR::Palette::C_NaverIconGreen;
  engine::Color C_NaverCharBlack = QOR::Palette::C_NaverCharBlack;
  engine::Color C_NaverCharGray = QOR::Palette::C_NaverCharGray;
  engine::Color C_NaverCharBlue = QOR::Palette::C_NaverCharBlue;
  engine::Color C_NaverCharBlueLight = QOR::Palette::C_NaverCharBlueLight;
  engine::Color C_NaverCharBlueWhite = QOR::Palette::C_NaverCharBlueWhite;
  engine::Color C_NaverCharRed = QOR::Palette::C_NaverCharRed;
  engine::Color C_NaverCharRedDeep = QOR::Palette::C_NaverCharRedDeep;
  engine::Color C_NaverCharRedLight = QOR::Palette::C_NaverCharRedLight;
  engine::Color C_NaverCharRedWite = QOR::Palette::C_NaverCharRedWite;
  engine::Color C_NaverLineGray = QOR::Palette::C_NaverLineGray;
  engine::Color C_NaverBackGroundGray = QOR::Palette::C_NaverBackGroundGray;
  engine::Color C_NaverIconRed = QOR::Palette::C_NaverIconRed;
  engine::Color C_NaverLineRed = QOR::Palette::C_NaverLineRed;
  engine::Color C_Hint = QOR::Palette::C_Hint;

  const engine::Prefab* Partical_CoinGet = nullptr;
  const engine::Prefab* P_ItemMoveToUI = nullptr;   // "IconHolder/MovingItems"
  const engine::Prefab* p_StarMoveToUI = nullptr;   // "IconHolder/MovingStart"; not used
  const engine::Prefab* P_Cloud = nullptr;
  std::vector<engine::IconKind> SPRITE_Icons{engine::IconKind::Cloud, engine::IconKind::Star,
                                             engine::IconKind::Heart};

  void Awake() override {
    MonoSingletone::Awake();
    if (!IsFirst) return;
    P_BoardItemWord = engine::Resources::Load("IconHolder/BoardItemWord_New");
    P_ItemMoveToUI = engine::Resources::Load("IconHolder/MovingItems");
    p_StarMoveToUI = engine::Resources::Load("IconHolder/MovingStart");
  }

  void m_IconsRead() {}  // does nothing
};
