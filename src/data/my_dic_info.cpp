/*
 * Turns the dictionary sheet into word records and moves single records to and from JSON. Paser
 * walks the record lines and hands each to ParseRecord, which reads the columns from left to right
 * and gives up at the first bad one. The reason goes to the log and, when the caller passed one,
 * into the SheetFault. One bad line discards the whole list, so positions in a returned list match
 * seqNum. The JSON pair works on its own and applies none of the sheet's checks.
 */
#include "data/my_dic_info.h"

#include <algorithm>
#include <cstdint>

#include "engine/log.h"

namespace QOR {

E_Pumsa PumsaFromLetter(char letter) {
  switch (letter) {
    case 'A': case 'a': return E_Pumsa::Adjective;
    case 'D': case 'd': return E_Pumsa::Adverb;
    case 'N': case 'n': return E_Pumsa::Noun;
    case 'V': case 'v': return E_Pumsa::Verb;
    // These letters are valid but add no bit, so "NC" gives the same set as "N", which is 1.
    case 'C': case 'c': case 'P': case 'p': return E_Pumsa::Else;
    default: return E_Pumsa::Error;
  }
}

E_Pumsa PumsaFromLetters(std::string_view letters) {
  // Else is 0, so it is a neutral start for the OR: "NV" gives 1 | 16 = 17. One unknown character,
  // even a blank or comma, sets the Error bit for good, as in "N,V".
  E_Pumsa set = E_Pumsa::Else;
  for (char c : letters) set = set | PumsaFromLetter(c);
  return set;
}

}  // namespace QOR

using engine::Log;
using engine::SystemLanguage;

// The reference points into this record and lasts no longer than it does. An empty translation is
// returned as it is, without falling back to the word.
const std::string& MyDicInfo::GetMean(SystemLanguage sl) const {
  switch (sl) {
    case SystemLanguage::Chinese: return meanChina;
    case SystemLanguage::Japanese: return meanJapan;
    case SystemLanguage::Korean: return meanKorea;
    case SystemLanguage::Spanish: return meanSpain;
    default: return id;
  }
}

namespace {
// The result is false in every case, so a check can record its fault and fail in one return
// statement.
bool Fail(SheetFault* fault, int line, std::string message) {
  if (fault) *fault = {line, std::move(message)};
  return false;
}

// Every comma piece of a Korean meaning holds something besides white space.
bool KoreanPiecesFilled(std::string_view mean) {
  // The text after the last comma counts as a piece too: "a,b" passes, while "a,,b", "a," and an
  // empty text fail.
  size_t start = 0;
  for (;;) {
    size_t comma = mean.find(',', start);
    std::string_view piece = mean.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (IsBlankText(piece)) return false;
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}
}  // namespace

std::optional<MyDicInfo> MyDicInfo::ParseRecord(const SheetLine& line, int32_t seqNum, SheetFault* fault) {
  const auto& cols = line.cols;
  MyDicInfo info;
  info.seqNum = seqNum;
  // A column the line does not have is a format error, found when the parse reaches it.
  auto has = [&](size_t column) {
    // Too few columns is the only count error; extra ones are ignored. The message holds an empty
    // id when column 1 itself is missing, because the id is read after this check.
    if (column < cols.size()) return true;
    std::string message = Log::Join("Error : Columns : ", info.id, " : line ", line.number, " has ",
                                    cols.size(), " columns, needs ", kColumns);
    Log::Error(message);
    return Fail(fault, line.number, message);
  };
  if (!has(1)) return std::nullopt;
  info.id = std::string(cols[1]);

  if (!has(2)) return std::nullopt;
  if (auto grade = ParseSheetInt(cols[2])) {
    info.grade = *grade;
  } else {
    Log::Info("Error : Grade : " + info.id);
    Fail(fault, line.number, "Error : Grade : " + info.id);
    return std::nullopt;
  }

  if (!has(3)) return std::nullopt;
  info.pumsa = QOR::PumsaFromLetters(cols[3]);
  // Tests the one bit, since an unknown letter may sit beside valid ones: "NX" gives 1 | 32768. An
  // empty column passes as Else.
  if (QOR::HasFlag(info.pumsa, QOR::E_Pumsa::Error)) {
    Log::Info("Error : Pumsa : " + info.id);
    Fail(fault, line.number, "Error : Pumsa : " + info.id);
    return std::nullopt;
  }

  if (!has(4)) return std::nullopt;
  if (auto number = ParseSheetInt(cols[4])) {
    info.simpleNumber = *number;
  } else {
    Log::Info("Error : simpleNumber : " + info.id);
    Fail(fault, line.number, "Error : simpleNumber : " + info.id);
    return std::nullopt;
  }

  if (!has(5)) return std::nullopt;
  info.meanKorea = std::string(cols[5]);
  if (!KoreanPiecesFilled(cols[5])) {
    std::string message = "Error : meanKorea, ( Null or Empty or WhitSpace ) : " + info.id;
    Log::Info(message);
    Log::Error(message);
    Log::Warning(message);
    Fail(fault, line.number, message);
    return std::nullopt;
  }

  if (!has(6)) return std::nullopt;
  info.meanEnglish = std::string(cols[6]);
  if (!has(7)) return std::nullopt;
  info.meanJapan = std::string(cols[7]);
  if (!has(8)) return std::nullopt;
  info.meanChina = std::string(cols[8]);
  if (!has(9)) return std::nullopt;
  info.meanSpain = std::string(cols[9]);
  return info;
}

std::optional<std::vector<MyDicInfo>> MyDicInfo::Paser(const std::string* file, SheetFault* fault) {
  if (!file) {
    Fail(fault, 0, "no sheet text");
    return std::nullopt;
  }
  std::vector<MyDicInfo> records;
  // Room for every line at once: growing the list would move every record made so far, again
  // and again (the dictionary has thousands).
  records.reserve(static_cast<size_t>(std::count(file->begin(), file->end(), '\n')) + 1);
  bool ok = true;
  ForEachSheetRecordLine(*file, [&](const SheetLine& line) {
    // Later lines are passed over after a failure, so the fault keeps describing the first bad
    // line.
    if (!ok) return;
    // The size before the push is the new record's position: 0 for the first, 2 for the third.
    std::optional<MyDicInfo> info = ParseRecord(line, static_cast<int32_t>(records.size()), fault);
    if (info) records.push_back(std::move(*info));
    else ok = false;
  });
  // A sheet without record lines gives an empty list, which differs from the nullopt of a failed
  // parse.
  if (!ok) return std::nullopt;
  return records;
}

void to_json(engine::Json& j, const MyDicInfo& w) {
  j = engine::Json{{"id", w.id},
                   {"grade", w.grade},
                   {"pumsa", static_cast<int32_t>(w.pumsa)},
                   {"simpleNumber", w.simpleNumber},
                   {"meanKorea", w.meanKorea},
                   {"myComment1", w.myComment1},
                   {"myComment2", w.myComment2},
                   {"meanEnglish", w.meanEnglish},
                   {"meanJapan", w.meanJapan},
                   {"meanChina", w.meanChina},
                   {"meanSpain", w.meanSpain},
                   {"seqNum", w.seqNum}};
}

void from_json(const engine::Json& j, MyDicInfo& w) {
  // A value that cannot be read leaves the field as it was, so the caller's record supplies the
  // defaults.
  auto text = [&j](const char* k, std::string& f) { f = engine::ReadString(j, k).value_or(f); };
  // Stored numbers are held into their range, never cut to 32 bits.
  auto number = [&j](const char* k, int32_t& f) {
    f = static_cast<int32_t>(engine::ReadIntIn(j, k, INT32_MIN, INT32_MAX).value_or(f));
  };
  text("id", w.id);
  number("grade", w.grade);
  // The enum goes through an integer because the helper writes to an int32_t. Starting from the
  // current value keeps it when the key is missing; the number read is not checked against the
  // known flags.
  int32_t pumsa = static_cast<int32_t>(w.pumsa);
  number("pumsa", pumsa);
  w.pumsa = static_cast<QOR::E_Pumsa>(pumsa);
  number("simpleNumber", w.simpleNumber);
  text("meanKorea", w.meanKorea);
  text("myComment1", w.myComment1);
  text("myComment2", w.myComment2);
  text("meanEnglish", w.meanEnglish);
  text("meanJapan", w.meanJapan);
  text("meanChina", w.meanChina);
  text("meanSpain", w.meanSpain);
  number("seqNum", w.seqNum);
}
