// What the centre message window shows, for tests that expect a message.
#pragma once
#include <string>
#include <vector>

#include "screens/canvas_message_base.h"
#include "ui/floating_center_message.h"

// Centre messages on screen now whose text contains `piece`.
inline int CenterMessagesWith(const std::string& piece) {
  std::vector<FloatingCenterMessage*> banners;
  Canvas_MessageBase::inst()->gameObject()->GetComponentsInChildren(banners);
  int n = 0;
  for (auto* b : banners)
    if (b->Text_Message && b->Text_Message->text.find(piece) != std::string::npos) ++n;
  return n;
}
