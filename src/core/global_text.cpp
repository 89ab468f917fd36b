/*
 * Fills a text field from the text sheet, at Start with TextInfo_Id in the current game language.
 */
#include "core/global_text.h"

#include "core/gm.h"
#include "data/sheets.h"
#include "engine/registry.h"

namespace QOR {

void GlobalText::Start() { SetGlobalText(TextInfo_Id, GM::lang); }

void GlobalText::SetGlobalText(const std::string& TextId, engine::SystemLanguage language) {
  if (!Text_Msg) return;
  // With no sheet loaded, the field is emptied rather than left unchanged.
  Text_Msg->text = GM::SheetText ? GM::SheetText->GetText(TextId, language) : std::string();
}

void GlobalText::Describe(engine::TypeInfo<GlobalText>& t) { t.Field("TextInfo_Id", &GlobalText::TextInfo_Id); }

}  // namespace QOR
