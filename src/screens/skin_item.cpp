/*
 * Ties the entry's widget fields to their names for the engine's type registry, and at Awake hooks
 * up the mask button.
 */
#include "screens/skin_item.h"

#include "screens/screen_common.h"

void SkinItem::Describe(engine::TypeInfo<SkinItem>& t) {
  t.Ref("Rt_Panel", &SkinItem::Rt_Panel)
      .Ref("Text_Caption", &SkinItem::Text_Caption)
      .Ref("Button_Select", &SkinItem::Button_Select)
      .Ref("Image_Daller", &SkinItem::Image_Daller)
      .Ref("Text_Price", &SkinItem::Text_Price)
      .Ref("Rt_CharPointer", &SkinItem::Rt_CharPointer)
      .Ref("Rt_Mask", &SkinItem::Rt_Mask)
      .Ref("Button_Mask", &SkinItem::Button_Mask);
}

void SkinItem::Awake() {
  if (!Button_Mask) return;
  // The handler captures nothing, so it does not depend on this SkinItem.
  Button_Mask->onClick.AddListener([] {
    Screens::PlayClick();
    Screens::CenterMessage(Screens::Text("Txid_OpenSkin"), kLockedMessageTime);
  });
}
