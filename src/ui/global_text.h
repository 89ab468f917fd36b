// GlobalText: a label that shows one entry of the text sheet in the game language, filled at
// its first frame. Prefabs name the text id: { "type": "GlobalText", "TextInfo_Id": "Txid_Ok" }.
#pragma once
#include <string>

#include "engine/language.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"

namespace QOR {

class GlobalText : public engine::Component {
 public:
  void Awake() override {
    if (!Text_Msg) Text_Msg = GetComponent<engine::Text>();
  }
  void Start() override;
  // The label shows GetText(TextId, language) of the game's text sheet; without a sheet it is cleared.
  void SetGlobalText(const std::string& TextId, engine::SystemLanguage language);

  static void Describe(engine::TypeInfo<GlobalText>& t);

 private:
  engine::Text* Text_Msg = nullptr;
  std::string TextInfo_Id;
};

}  // namespace QOR
