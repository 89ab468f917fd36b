// Button_UrlLinker: makes the standard Button on its object open a fixed web address. The
// address is `Link_Url`, or the setting named by `Link_Setting` (e.g. "links.home") when that
// is given, so links stay configuration. Links go to the system's link opener, never a shell.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/selectable.h"

class Button_UrlLinker : public engine::Component {
 public:
  std::string Link_Url;       // the address to open
  std::string Link_Setting;   // optional settings key that supplies the address

  void Awake() override;
  static void Describe(engine::TypeInfo<Button_UrlLinker>& t);

 private:
  void Open() const;
  engine::Button* Button_Linker = nullptr;
};
