// A skin-list entry on the real main scene: skins are not open yet, so touching an entry
// clicks and shows the "not open" centre message for 2.5 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sm.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "integration/game_fixture.h"
#include "screens/canvas_message_base.h"
#include "screens/skin_item.h"
#include "ui/floating_center_message.h"

namespace {

using SkinItemTest = GameFixture;

int CenterMessagesSaying(const std::string& text) {
  std::vector<FloatingCenterMessage*> banners;
  Canvas_MessageBase::inst()->gameObject()->GetComponentsInChildren(banners);
  int n = 0;
  for (auto* b : banners)
    if (b->gameObject()->activeInHierarchy() && b->Text_Message && b->Text_Message->text == text) ++n;
  return n;
}

TEST_F(SkinItemTest, TouchingAnEntryClicksAndSaysTheSkinIsNotOpenForTwoAndAHalfSeconds) {
  // The entry on a canvas of its own above the lobby.
  engine::GameObject* layer = engine::GameObject::Create("SkinList");
  layer->AddComponent<engine::RectTransform>();
  layer->AddComponent<engine::Canvas>()->sortingOrder = 500;
  engine::GameObject* entry = engine::Resources::Instantiate(engine::Resources::Load("UI/SkinItem"), layer);
  ASSERT_NE(entry, nullptr);
  SkinItem* item = entry->GetComponent<SkinItem>();
  ASSERT_NE(item, nullptr);
  for (const void* widget : {static_cast<const void*>(item->Rt_Panel), static_cast<const void*>(item->Text_Caption),
                             static_cast<const void*>(item->Button_Select), static_cast<const void*>(item->Image_Daller),
                             static_cast<const void*>(item->Text_Price), static_cast<const void*>(item->Rt_CharPointer),
                             static_cast<const void*>(item->Rt_Mask), static_cast<const void*>(item->Button_Mask)})
    EXPECT_NE(widget, nullptr) << "a widget of the entry is not bound";

  const std::string message = gm->GetText("Txid_OpenSkin");
  ASSERT_FALSE(message.empty());
  ASSERT_EQ(CenterMessagesSaying(message), 0);
  const int shots = SM::inst()->SfxChannel()->OneShotCount();
  ASSERT_TRUE(Press("Button_Mask"));
  EXPECT_GT(SM::inst()->SfxChannel()->OneShotCount(), shots) << "no click sound";
  EXPECT_EQ(CenterMessagesSaying(message), 1);

  // The banner unfolds and fades in 0.1 s each; it goes 2.5 s after it stood, not 3.
  Step(2.5f);
  EXPECT_EQ(CenterMessagesSaying(message), 1);
  Step(0.4f);
  EXPECT_EQ(CenterMessagesSaying(message), 0);
}

}  // namespace
