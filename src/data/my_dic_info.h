// One dictionary word and the dictionary sheet's text format. The sheet's order is the game's
// word order: word level N is the record at position N - 1, and `seqNum` is that position.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/sheet_format.h"
#include "engine/json.h"
#include "engine/language.h"

namespace QOR {

// Parts of speech as a flag set. There is no member with the value 2.
enum class E_Pumsa : int32_t { Else = 0, Noun = 1, Adjective = 4, Adverb = 8, Verb = 16, Error = 32768 };

constexpr E_Pumsa operator|(E_Pumsa a, E_Pumsa b) {
  return static_cast<E_Pumsa>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(E_Pumsa set, E_Pumsa flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}
// The flag of one part-of-speech letter: A, D, N, V (either case) their flag, C and P none,
// anything else Error.
E_Pumsa PumsaFromLetter(char letter);
// Every letter's flag added together; an empty text gives Else.
E_Pumsa PumsaFromLetters(std::string_view letters);

}  // namespace QOR

struct MyDicInfo {
  std::string id;                        // the English word; the key
  int32_t grade = 0;                     // difficulty grade
  QOR::E_Pumsa pumsa = QOR::E_Pumsa::Else;
  int32_t simpleNumber = 0;              // a number column kept from the sheet
  std::string meanKorea;                 // Korean meanings, separated by commas
  std::string myComment1, myComment2;    // not filled by the parser
  std::string meanEnglish;               // kept, never shown
  std::string meanJapan;
  std::string meanChina;
  std::string meanSpain;
  int32_t seqNum = 0;                    // 0-based position in the sheet

  const std::string& GetId() const { return id; }
  SheetParser<MyDicInfo> GetParser() const { return &Paser; }

  // The meaning shown for a device language; English and every other language get the word itself.
  const std::string& GetMean(engine::SystemLanguage sl) const;

  // Columns: "#", id, grade, pumsa, simpleNumber, meanKorea, meanEnglish, meanJapan, meanChina,
  // meanSpain. The first faulty line ends the parse with no array.
  static std::optional<std::vector<MyDicInfo>> Paser(const std::string* file, SheetFault* fault = nullptr);
  // One record line, checked column by column; `seqNum` is the number of records before it.
  static std::optional<MyDicInfo> ParseRecord(const SheetLine& line, int32_t seqNum, SheetFault* fault = nullptr);

  static constexpr int kColumns = 10;
};

// The record's JSON form (custom words): members in field order, the parts of speech as a number.
void to_json(engine::Json& j, const MyDicInfo& w);
void from_json(const engine::Json& j, MyDicInfo& w);
