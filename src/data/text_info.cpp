/*
 * Turns the text sheet into records and picks a record's text for a device language. Paser cuts
 * the sheet into lines and hands each to ParseRecord; the first line with too few columns fails
 * the whole parse, and its place goes to the caller through the optional fault.
 */
#include "data/text_info.h"

#include <unordered_set>

#include "engine/log.h"

using engine::Log;
using engine::SystemLanguage;

const std::string& TextInfo::ForLanguage(SystemLanguage lang) const {
  switch (lang) {
    case SystemLanguage::Chinese: return china;
    case SystemLanguage::Japanese: return japan;
    case SystemLanguage::Korean: return korea;
    default: return english;
  }
}

std::optional<TextInfo> TextInfo::ParseRecord(const SheetLine& line, SheetFault* fault) {
  const auto& cols = line.cols;
  if (cols.size() < kColumns) {
    // A short line may have a single column, so the id is taken only when it is there.
    std::string id = cols.size() > 1 ? std::string(cols[1]) : std::string();
    std::string message = Log::Join("Error : Columns : ", id, " : line ", line.number, " has ", cols.size(),
                                    " columns, needs ", kColumns);
    Log::Error(message);
    if (fault) *fault = {line.number, message};
    return std::nullopt;
  }
  auto text = [&](int column) { return ReplaceAll(cols[column], "\\r\\n", "\r\n"); };
  return TextInfo{std::string(cols[1]), text(2), text(3), text(4), text(5), text(6)};
}

std::optional<std::vector<TextInfo>> TextInfo::Paser(const std::string* file, SheetFault* fault) {
  if (!file) {
    if (fault) *fault = {0, "no sheet text"};
    return std::nullopt;
  }
  std::vector<SheetLine> lines = SheetRecordLines(*file);
  std::vector<TextInfo> records;
  records.reserve(lines.size());
  // The ids are viewed in the lines, which outlive the loop; info is gone after each pass.
  std::unordered_set<std::string_view> seen;
  for (const SheetLine& line : lines) {
    std::optional<TextInfo> info = ParseRecord(line, fault);
    if (!info) return std::nullopt;
    if (!seen.insert(line.cols[1]).second) Log::Error("Key = " + info->id + " : 중복 ! ");
    records.push_back(std::move(*info));
  }
  return records;
}
