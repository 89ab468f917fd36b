// The game's three data sheets: the dictionary (every word in teaching order), the interface
// texts keyed by text id, and the stage table. Load each with `Load("dictionary.tsv")` etc.;
// the game reaches a loaded sheet through its registered instance (`SheetMyDic::inst()` is
// `UserDataSheet<MyDicInfo>::inst()`).
#pragma once
#include <string>

#include "data/my_dic_info.h"
#include "data/stage_info.h"
#include "data/text_info.h"
#include "data/user_data_sheet.h"
#include "engine/language.h"

class SheetMyDic : public UserDataSheet<MyDicInfo> {
 public:
  // The parse, then a report of every id that occurs more than once (the records stay).
  void DataPaser() override;
};

class SheetTextInfo : public UserDataSheet<TextInfo> {
 public:
  // The text of `id` in the language: Chinese, Japanese, Korean, else English. An id the sheet
  // lacks is logged and gives the text of "Txid_NoFindText", or the id itself when that is missing too.
  std::string GetText(const std::string& id, engine::SystemLanguage lang) const;
};

class SheetStageInfo : public UserDataSheet<StageInfo> {};
