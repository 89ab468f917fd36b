// One interface text and the text sheet's format: a text id with its text in four languages.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/sheet_format.h"
#include "engine/language.h"

struct TextInfo {
  std::string id;       // text id such as "Txid_Ok"; the key
  std::string name;     // a description; not shown
  std::string korea;
  std::string english;
  std::string china;
  std::string japan;

  const std::string& GetId() const { return id; }
  SheetParser<TextInfo> GetParser() const { return &Paser; }

  // The column shown for a device language: Chinese, Japanese, Korean, else English.
  const std::string& ForLanguage(engine::SystemLanguage lang) const;

  // Columns: "#", id, name, korea, english, china, japan. A written "\r\n" (backslash, r,
  // backslash, n) in columns 2 to 6 becomes a CR LF line break. A repeated id is logged and kept.
  static std::optional<std::vector<TextInfo>> Paser(const std::string* file, SheetFault* fault = nullptr);
  // One record line; no record when it has too few columns.
  static std::optional<TextInfo> ParseRecord(const SheetLine& line, SheetFault* fault = nullptr);

  static constexpr int kColumns = 7;
};
