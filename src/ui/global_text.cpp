/*
 * Fills a label from the text sheet: Start passes the prefab's text id and the game's language to
 * SetGlobalText, which does nothing when no label was found.
 */
#include "ui/global_text.h"

#include "core/game_services.h"
#include "data/sheets.h"
#include "engine/registry.h"

namespace QOR {

void GlobalText::Start() { SetGlobalText(TextInfo_Id, Game().lang); }

void GlobalText::SetGlobalText(const std::string& TextId, engine::SystemLanguage language) {
  if (!Text_Msg) return;
  const SheetTextInfo* texts = Game().texts;
  Text_Msg->text = texts ? texts->GetText(TextId, language) : std::string();
}

void GlobalText::Describe(engine::TypeInfo<GlobalText>& t) { t.Field("TextInfo_Id", &GlobalText::TextInfo_Id); }

}  // namespace QOR
