#include "data/sheets.h"

#include <unordered_set>

using engine::Log;

void SheetMyDic::DataPaser() {
  UserDataSheet<MyDicInfo>::DataPaser();
  if (!lastFault.message.empty()) return;  // the parse failed
  // The views point at the ids inside `arr`, so `arr` must stay unchanged while `seen` is in use.
  std::unordered_set<std::string_view> seen;
  bool hasError = false;
  for (const MyDicInfo& info : arr) {
    if (!seen.insert(info.id).second) {
      Log::Error("Duplicate Error : " + info.id);
      hasError = true;
    }
  }
  if (hasError)
    Log::Error("hasError = True");
  else
    Log::Info("Success : Brellin - MyDic");
}

std::string SheetTextInfo::GetText(const std::string& id, engine::SystemLanguage lang) const {
  if (const TextInfo* info = Find(id)) return info->ForLanguage(lang);
  Log::Warningf("GetText : no text with the id \"", id, "\"");
  if (const TextInfo* missing = Find("Txid_NoFindText")) return missing->ForLanguage(lang);
  return id;
}
