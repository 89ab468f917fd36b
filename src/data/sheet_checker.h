// The sheet checker: reads the shipped sheets with the game's own parsers and lists every fault
// a sheet must not ship with (parse errors with their line, repeated ids, text that is not
// UTF-8, missing or empty texts, meanings in the wrong script, badly spaced or overlong
// meanings), plus warnings worth a look.
#pragma once
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

struct SheetReport {
  std::string sheet;                  // file name
  int records = 0;                    // records the game's parser reads (0 when it fails)
  std::vector<std::string> faults;    // "line N: ..." where a line is known
  std::vector<std::string> warnings;
  std::vector<std::string> notes;     // information for a reviewer; never a fault
};

// How many comma pieces of the Korean meanings more than one word holds, and how many words
// hold one of them. A board shows one piece per meaning tile, so two such words dealt together
// could show the same text; the board avoids that, the count is for the reviewer.
struct SharedPieces {
  int pieces = 0;
  int words = 0;
};
SharedPieces CountSharedKoreanPieces(const std::vector<std::pair<std::string, std::string>>& idAndKorean);

// The Korean hunspell word list, used for warnings when it exists.
inline constexpr const char* kHunspellKorean = "/usr/share/hunspell/ko_KR.dic";

SheetReport CheckDictionarySheet(const std::string& text, const std::string& hunspellPath = kHunspellKorean);
SheetReport CheckTextSheet(const std::string& text);
SheetReport CheckStageSheet(const std::string& text);

// Checks dictionary.tsv, text.tsv and stage.tsv in `sheetsDir` and writes one report per
// sheet to `out`. Returns 0 when no sheet has a fault (warnings allowed), else 1.
int RunSheetChecker(const std::string& sheetsDir, std::ostream& out);
// Writes one report; returns its fault count.
int PrintSheetReport(const SheetReport& report, std::ostream& out);
