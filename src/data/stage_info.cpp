/*
 * Turns the stage sheet's text into records and tells whether a record describes a board that can
 * be dealt. Paser splits the text into lines and passes each to ParseRecord, which fills one
 * record or reports its first fault. One bad line discards the whole sheet. Parsing does not call
 * SizeProblem, so a record that parsed may still be refused there.
 */
#include "data/stage_info.h"

#include "engine/log.h"

using engine::Log;

std::optional<StageInfo> StageInfo::ParseRecord(const SheetLine& line, SheetFault* fault) {
  const auto& cols = line.cols;
  StageInfo info;
  if (cols.size() > 1) info.id = std::string(cols[1]);
  if (cols.size() > 2) info.name = std::string(cols[2]);
  // Entry k receives column k + 3, so this order must follow the sheet: column 5 lands in
  // fields[2], m_ColCount. The eight entries match kColumns - 3 and have to change together with
  // it.
  int32_t* fields[] = {&info.m_LevelIndex, &info.m_RowCount, &info.m_ColCount, &info.m_IconCount,
                       &info.m_StartSearchItemCount, &info.m_StartInterMingleItemCount,
                       &info.m_ClearTime, &info.m_NeedToNextLeveCount};
  // Columns are checked in order: a missing one is a format error, a bad number a field fault.
  for (int column = 3; column < kColumns; ++column) {
    if (static_cast<size_t>(column) >= cols.size()) {
      std::string message = Log::Join("Error : Columns : ", info.id, " : line ", line.number, " has ",
                                      cols.size(), " columns, needs ", kColumns);
      Log::Error(message);
      if (fault) *fault = {line.number, message};
      return std::nullopt;
    }
    std::optional<int32_t> value = ParseSheetInt(cols[column]);
    if (!value) {
      // The row is named as a spreadsheet numbers it: the line's 1-based number in the file.
      std::string message = Log::Join("rs = ", line.number, "\n\r field index = ", column);
      Log::Warning(message);
      if (fault) *fault = {line.number, message};
      return std::nullopt;
    }
    *fields[column - 3] = *value;
  }
  return info;
}

std::optional<std::vector<StageInfo>> StageInfo::Paser(const std::string* file, SheetFault* fault) {
  if (!file) {
    if (fault) *fault = {0, "no sheet text"};
    return std::nullopt;
  }
  std::vector<SheetLine> lines = SheetRecordLines(*file);
  std::vector<StageInfo> records;
  records.reserve(lines.size());
  for (const SheetLine& line : lines) {
    std::optional<StageInfo> info = ParseRecord(line, fault);
    // ParseRecord has already filled `fault`; the records read so far are dropped.
    if (!info) return std::nullopt;
    records.push_back(std::move(*info));
  }
  return records;
}

std::string StageInfo::SizeProblem() const {
  const std::string at = Log::Join("stage ", id, " (", m_RowCount, " x ", m_ColCount, ", ", m_IconCount, " pairs): ");
  if (m_RowCount < 2 || m_ColCount < 2) return at + "a side below 2 cells";
  if (m_RowCount > kMaxSide || m_ColCount > kMaxSide) return at + "a side above " + std::to_string(kMaxSide) + " cells";
  // The side checks come first, so the product is at most 400 here. A 3 x 5 board has 15 cells and
  // is refused, as one tile would have no partner.
  const int64_t cells = static_cast<int64_t>(m_RowCount) * m_ColCount;
  if (cells % 2 != 0) return at + "an odd number of cells";
  if (m_IconCount < 1) return at + "no word pairs";
  // A pair takes two cells: 4 x 5 holds 10 pairs, while 11 would need 22 cells.
  if (2 * static_cast<int64_t>(m_IconCount) > cells) return at + "more pairs than the board has cells for";
  if (m_ClearTime < 1) return at + "no clear time";
  return "";
}
