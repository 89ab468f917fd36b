// One stage of the hundred-word mode and the stage sheet's format. Of the stage sheet the game
// reads only the number of records; the columns are parsed and kept.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/sheet_format.h"

struct StageInfo {
  std::string id;
  std::string name;
  int32_t m_LevelIndex = 0;
  int32_t m_RowCount = 0;
  int32_t m_ColCount = 0;
  int32_t m_IconCount = 0;
  int32_t m_StartSearchItemCount = 0;
  int32_t m_StartInterMingleItemCount = 0;
  int32_t m_ClearTime = 0;
  int32_t m_NeedToNextLeveCount = 0;

  const std::string& GetId() const { return id; }
  SheetParser<StageInfo> GetParser() const { return &Paser; }

  // Columns: "#", id, name, then the eight integers in field order (columns 3 to 10).
  static std::optional<std::vector<StageInfo>> Paser(const std::string* file, SheetFault* fault = nullptr);
  // One record line, checked column by column.
  static std::optional<StageInfo> ParseRecord(const SheetLine& line, SheetFault* fault = nullptr);
  // Why this stage cannot be dealt, or "" when it can: a side below 2, an odd cell count, no
  // word pairs, more pairs than the cells hold, a side above kMaxSide, or no clear time.
  std::string SizeProblem() const;

  static constexpr int kColumns = 11;
  static constexpr int kMaxSide = 20;  // a larger board would not fit on a phone's screen
};
