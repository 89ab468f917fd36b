// SkinItem: one entry of a skin list. Skins are not on sale yet, so a touch on the entry's
// mask (Button_Mask, over the whole entry) clicks and tells the player, in a centre message of
// 2.5 s, that the skin is not open ("Txid_OpenSkin"). The other widgets are laid out for the
// shop the list will become and are not changed by code.
#pragma once
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

class SkinItem : public engine::Component {
 public:
  static constexpr float kLockedMessageTime = 2.5f;

  engine::RectTransform* Rt_Panel = nullptr;
  engine::Text* Text_Caption = nullptr;
  engine::Button* Button_Select = nullptr;
  engine::Image* Image_Daller = nullptr;
  engine::Text* Text_Price = nullptr;
  engine::RectTransform* Rt_CharPointer = nullptr;
  engine::RectTransform* Rt_Mask = nullptr;
  engine::Button* Button_Mask = nullptr;

  void Awake() override;  // binds Button_Mask
  static void Describe(engine::TypeInfo<SkinItem>& t);
};
