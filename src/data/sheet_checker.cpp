/*
 * Applies content rules to the dictionary, text and stage sheets and gathers the results as
 * faults, warnings and notes. A sheet check silences the log, splits the text into record lines,
 * runs the whole-sheet parser for the record count, looks for repeated ids, then parses line by
 * line so that one bad line does not hide later ones. Lines that are not UTF-8 or do not parse are
 * reported and skipped; the rest meet the sheet's own rules. Columns are views into the caller's
 * text, which must stay alive and unchanged meanwhile. Faults alone decide the final result.
 */
#include "data/sheet_checker.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "data/my_dic_info.h"
#include "data/stage_info.h"
#include "data/text_ids.h"
#include "data/text_info.h"
#include "engine/log.h"
#include "engine/paths.h"

using engine::Log;

namespace {

// Keeps the parsers' own log lines out of the report while checking (their faults are kept).
class QuietLog {
 public:
  // SetSink hands back the sink it replaces. Keeping it lets the destructor restore it on every
  // way out of a check, early returns included.
  QuietLog() : was_(Log::SetSink([](engine::LogLevel, const std::string&) {})) {}
  ~QuietLog() { Log::SetSink(std::move(was_)); }
  // A copy would restore the old sink a second time from its own destructor, so copying is ruled
  // out.
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  Log::Sink was_;
};

// ---- UTF-8 and scripts ----

// Where `s` stops being UTF-8 (the offset of the first byte that does not belong), or npos
// when all of it is. Not UTF-8: stray continuation bytes, cut sequences, overlong forms,
// UTF-16 surrogates and anything past U+10FFFF.
size_t MalformedUtf8At(std::string_view s) {
  // `i` moves by whole sequences, so it stands on a lead byte at the top of each round. A bad byte
  // inside a sequence is therefore reported at the offset of that sequence's lead byte.
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = 0;
    // `least` is the smallest code point that needs `n` bytes, which exposes overlong forms: C0 AF
    // decodes to 0x2F, below the 0x80 a two-byte form must reach.
    char32_t cp = 0, least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c >> 5) == 0x6) {
      n = 2, cp = c & 0x1F, least = 0x80;
    } else if ((c >> 4) == 0xE) {
      n = 3, cp = c & 0x0F, least = 0x800;
    } else if ((c >> 3) == 0x1E) {
      n = 4, cp = c & 0x07, least = 0x10000;
    } else {
      // Continuation bytes (80 to BF) in lead position and bytes from F8 up match none of the lead
      // patterns.
      return i;
    }
    // This must come before the loop below, which reads up to `n` - 1 bytes past the lead without
    // checking the end again.
    if (i + n > s.size()) return i;
    for (int k = 1; k < n; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next >> 6) != 0x2) return i;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The bit patterns alone still admit bad values: ED A0 80 gives the surrogate U+D800, and F4
    // 90 80 80 gives 0x110000, one past the last code point.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += static_cast<size_t>(n);
  }
  return std::string_view::npos;
}

// The letters (code points) of well-formed UTF-8 text: every byte that does not continue one.
size_t LetterCount(std::string_view s) {
  // Continuation bytes have 10 as their top two bits, so skipping them counts one per sequence: C3
  // A9 is two bytes but one letter. A letter followed by a combining mark counts as two.
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) >> 6) != 0x2; }));
}

// A lenient decoder that never fails: a byte that cannot lead a sequence comes out as its own
// value, and a sequence cut off by the end gives what was read so far. The sheet checks call it
// after ReportMalformedText has let the line through, so there it sees well-formed text.
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // The lead byte gives its low 5, 4 or 3 bits for lengths 2, 3 and 4; each continuation byte
    // then adds 6 more.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

// The precomposed syllables form one unbroken block, which is what lets DecomposeHangul split them
// by arithmetic.
bool IsHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
// Covers conjoining jamo, the compatibility jamo a keyboard yields for a half-typed syllable, and
// the two extended blocks. None of these overlap the syllable block.
bool IsJamo(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xD7B0 && c <= 0xD7FF);
}
// Hiragana and katakana, the small phonetic extensions, and the half-width katakana.
bool IsKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9D); }
// The main ideograph block, extension A and the compatibility ideographs. Ideographs beyond U+FFFF
// do not count, so a text made of those alone fails the script check.
bool IsCjk(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF); }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// U+00D7 and U+00F7 are the multiplication and division signs, which sit in the middle of the
// accented letters.
bool IsLatinLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7); }

// True when at least one code point satisfies `pred`; an empty text gives false, so "holds no
// letter" tests also catch empty pieces.
template <typename Pred>
bool AnyOf(std::string_view s, Pred pred) {
  std::vector<char32_t> cps = CodePoints(s);
  return std::any_of(cps.begin(), cps.end(), pred);
}

// Text with Hangul syllables split into conjoining jamo, the form the hunspell list is written in.
std::string DecomposeHangul(std::string_view s) {
  std::string out;
  // Appends one code point to `out` as UTF-8, the reverse of CodePoints.
  auto put = [&](char32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (char32_t c : CodePoints(s)) {
    if (!IsHangulSyllable(c)) {
      put(c);
      continue;
    }
    // Syllables are ordered by initial, then vowel, then final, with 21 vowels times 28 finals =
    // 588 per initial. For U+D55C the index is 10588: 10588 / 588 = 18 gives U+1112, the remainder
    // 4 / 28 = 0 gives U+1161, and 10588 % 28 = 4 gives U+11AB.
    char32_t index = c - 0xAC00;
    put(0x1100 + index / 588);
    put(0x1161 + (index % 588) / 28);
    // Remainder 0 means the syllable has no final consonant. The base is therefore one below the
    // first final, U+11A8, and nothing may be written for 0.
    if (index % 28) put(0x11A7 + index % 28);
  }
  return out;
}

// ---- small text rules ----

std::vector<std::string_view> SplitAt(std::string_view s, char sep) {
  // Empty pieces are kept: "a,,b" gives three pieces and an empty text gives one empty piece, so
  // callers must cope with those. The pieces are views into `s` and must not outlive it.
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = s.find(sep, start)) != std::string_view::npos; start = at + 1)
    parts.push_back(s.substr(start, at - start));
  parts.push_back(s.substr(start));
  return parts;
}

// What is wrong with the spaces of a text: leading, trailing or doubled; empty when nothing.
std::string SpacingFault(std::string_view s) {
  // An empty text has no spacing fault, and this test also guards front() and back() below. Just
  // the first fault found is returned, and just the ASCII space is looked at.
  if (s.empty()) return {};
  if (s.front() == ' ') return "starts with a space";
  if (s.back() == ' ') return "ends with a space";
  if (s.find("  ") != std::string_view::npos) return "has a doubled space";
  return {};
}

// The runs of ASCII letters in a text.
std::vector<std::string> LatinWords(std::string_view s) {
  std::vector<std::string> words;
  std::string current;
  for (char c : s) {
    // The cast keeps bytes of multi-byte letters at 128 or above, outside both letter ranges, so
    // they end a run just as digits and punctuation do.
    if (IsAsciiLetter(static_cast<unsigned char>(c))) {
      current += c;
    } else if (!current.empty()) {
      words.push_back(current);
      current.clear();
    }
  }
  // A run that reaches the end of the text has no following character to close it.
  if (!current.empty()) words.push_back(current);
  return words;
}

// Latin letters a Korean meaning may hold: abbreviations Koreans write in Latin letters.
const std::set<std::string>& KoreanLatinAllowed() {
  // Compared with whole runs from LatinWords and case-sensitive: "tv" is not accepted for "TV".
  // Digits end a run, so "MP3" is looked up as "MP".
  static const std::set<std::string> allowed = {"TV", "CD", "DVD", "PC", "SNS", "CEO", "DJ", "PD", "IT",
                                                "OK", "USB", "CCTV", "MP", "GPS", "ATM", "SF", "UFO"};
  return allowed;
}

// Dictionary ids that are not lower-case words but are right as written: the pronoun I, a few
// abbreviations, and the names of days and months, which English writes with a capital.
const std::set<std::string>& IdAllowed() {
  // Matched exactly against the whole id, so "monday" passes as a lower-case word but "MONDAY"
  // passes neither test.
  static const std::set<std::string> allowed = {
      "I",       "TV",       "OK",      "CD",        "DVD",      "PC",      "Mr",        "Mrs",     "Ms",
      "Dr",      "a.m.",     "p.m.",    "Monday",    "Tuesday",  "Wednesday", "Thursday", "Friday",  "Saturday",
      "Sunday",  "January",  "February", "March",    "April",    "May",     "June",      "July",    "August",
      "September", "October", "November", "December"};
  return allowed;
}

// A lower-case English word or phrase: letters a-z, single inner spaces, hyphens, apostrophes.
bool IsLowerCaseWord(std::string_view id) {
  // Both ends must be letters, which rules out leading and trailing joiners. The empty test comes
  // first because front() and back() need a character.
  if (id.empty() || !(id.front() >= 'a' && id.front() <= 'z') || !(id.back() >= 'a' && id.back() <= 'z')) return false;
  char previous = 0;
  for (char c : id) {
    bool letter = c >= 'a' && c <= 'z';
    bool joiner = c == ' ' || c == '-' || c == '\'';
    if (!letter && !joiner) return false;
    // Two joiners in a row are refused, whatever the mix: "well-known" and "don't" pass, while
    // "well--known" and "rock 'n roll" do not.
    if (joiner && (previous == ' ' || previous == '-' || previous == '\'')) return false;
    previous = c;
  }
  return true;
}

std::string At(int line, const std::string& message) { return "line " + std::to_string(line) + ": " + message; }

// Reports every column of a record line that is not UTF-8 (it would show as boxes); true
// when there was one. The report names the column and byte, never the bytes themselves, so
// that it stays readable text; the line's other checks are skipped, as they would quote it.
bool ReportMalformedText(const SheetLine& line, SheetReport& report) {
  bool any = false;
  // Goes through all columns instead of stopping at the first, so one run lists each broken
  // column. The column and byte numbers in the message count from 1, which makes the "#" marker
  // column 1.
  for (size_t col = 0; col < line.cols.size(); ++col) {
    const size_t at = MalformedUtf8At(line.cols[col]);
    if (at == std::string_view::npos) continue;
    report.faults.push_back(At(line.number, "column " + std::to_string(col + 1) + " is not UTF-8 text (byte " +
                                                std::to_string(at + 1) + " of it); it would show as boxes"));
    any = true;
  }
  return any;
}

// A word or meaning is shown whole: on the lobby's word card and the play screen, where a few
// lines at the game's type size are all the room there is. The longest shipped one is 53
// letters; 200 leaves an editor room for long senses and still catches a pasted paragraph
// that would cover the lobby.
constexpr size_t kMaxMeaningLetters = 200;

// Repeated ids of the record lines (column 1), each reported at the line that repeats it.
void ReportDuplicateLines(const std::vector<SheetLine>& lines, SheetReport& report) {
  // The keys are views into the sheet text, so the map copies no ids.
  std::unordered_map<std::string_view, int> first;
  for (const SheetLine& line : lines) {
    // A line without an id column has nothing to compare. A malformed id is left to
    // ReportMalformedText, since the message here would quote its bytes.
    if (line.cols.size() < 2 || MalformedUtf8At(line.cols[1]) != std::string_view::npos) continue;
    // emplace leaves an existing entry alone, so a third copy of an id still points to the line of
    // the first.
    auto [it, added] = first.emplace(line.cols[1], line.number);
    if (!added)
      report.faults.push_back(At(line.number, "duplicate id \"" + std::string(line.cols[1]) + "\" (first at line " +
                                                  std::to_string(it->second) + ")"));
  }
}

// The hunspell word list's stems (the part before "/"), in conjoining-jamo form.
std::unordered_set<std::string> LoadHunspellStems(const std::string& path) {
  // A file that cannot be opened yields an empty set, which looks the same as a list without
  // words. The caller checks that the file opens before relying on the result.
  std::unordered_set<std::string> stems;
  std::ifstream in(path);
  std::string line;
  bool firstLine = true;
  while (std::getline(in, line)) {
    if (firstLine) {  // the word count
      firstLine = false;
      continue;
    }
    size_t slash = line.find('/');
    // Without a slash, find returns npos and substr takes the whole line as the stem.
    stems.insert(line.substr(0, slash));
  }
  return stems;
}

// Accepts a piece that is listed whole, whose words are all listed separately, or that is listed
// once its spaces are removed. The piece must be decomposed first, as precomposed syllables would
// never match the list's jamo byte for byte. A blank piece would count as known; the caller does
// not pass one.
bool HunspellKnows(const std::unordered_set<std::string>& stems, std::string_view piece) {
  if (stems.count(DecomposeHangul(piece))) return true;
  std::string joined;
  bool allKnown = true;
  for (std::string_view word : SplitAt(piece, ' ')) {
    if (word.empty()) continue;
    // Collects the words without spaces, for a compound the sheet writes apart but the list holds
    // as one word.
    joined += word;
    if (!stems.count(DecomposeHangul(word))) allKnown = false;
  }
  return allKnown || stems.count(DecomposeHangul(joined)) != 0;
}

// `column` serves both as the label and as the script's name in the message. A single letter of
// the script is enough, so digits, punctuation and foreign words may stand beside it. Blank text
// gets its own message instead of both.
void CheckScript(const std::string& text, const char* column, bool (*inScript)(char32_t), int line,
                 SheetReport& report) {
  if (IsBlankText(text))
    report.faults.push_back(At(line, std::string(column) + " is empty"));
  else if (!AnyOf(text, inScript))
    report.faults.push_back(At(line, std::string(column) + " \"" + text + "\" holds no " + column + " letter"));
}

// Japanese words may be written in ideographs alone, so those count as well as kana.
bool IsJapaneseLetter(char32_t c) { return IsKana(c) || IsCjk(c); }

// Checks the comma-separated senses one at a time. Script and spacing problems become faults; a
// missing dictionary entry or verb ending is just a warning. A null `stems` turns the spelling
// check off.
void CheckKoreanMeaning(const MyDicInfo& info, int line, const std::unordered_set<std::string>* stems,
                        SheetReport& report) {
  bool anyEndsInDa = false;
  for (std::string_view piece : SplitAt(info.meanKorea, ',')) {
    std::string quoted = "Korean piece \"" + std::string(piece) + "\" of \"" + info.id + "\" ";
    if (std::string spacing = SpacingFault(piece); !spacing.empty())
      report.faults.push_back(At(line, quoted + spacing));
    // This also reports the empty piece that a doubled or trailing comma leaves, which
    // SpacingFault passes over in silence.
    if (!AnyOf(piece, IsHangulSyllable)) report.faults.push_back(At(line, quoted + "holds no Hangul syllable"));
    if (AnyOf(piece, IsJamo)) report.faults.push_back(At(line, quoted + "holds a bare jamo"));
    for (const std::string& word : LatinWords(piece))
      if (!KoreanLatinAllowed().count(word))
        report.faults.push_back(At(line, quoted + "holds Latin letters \"" + word + "\""));
    // Trailing spaces were already reported above; dropping them keeps them from also upsetting
    // the ending test and the spelling lookup.
    std::string trimmed(piece);
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // 다 takes three bytes in UTF-8, hence the comparison of the last three. One such sense
    // anywhere in the meaning satisfies the verb rule below.
    if (trimmed.size() >= 3 && trimmed.compare(trimmed.size() - 3, 3, "다") == 0) anyEndsInDa = true;
    std::vector<char32_t> cps = CodePoints(trimmed);
    // Pieces with digits, brackets or Latin letters are not looked up, because the word list would
    // miss them for reasons unrelated to spelling.
    bool plainHangul = !cps.empty() && std::all_of(cps.begin(), cps.end(),
                                                   [](char32_t c) { return IsHangulSyllable(c) || c == ' '; });
    if (stems && plainHangul && !HunspellKnows(*stems, trimmed))
      report.warnings.push_back(At(line, quoted + "is not in the Korean spelling dictionary"));
  }
  // A verb sense is written in the dictionary form, which ends in 다; the V letter needs one.
  if ((static_cast<int>(info.pumsa) & static_cast<int>(QOR::E_Pumsa::Verb)) != 0 && !anyEndsInDa)
    report.warnings.push_back(At(line, "\"" + info.id + "\" is marked as a verb but no Korean sense ends in 다"));
}

// The placeholders {0}, {1}, ... of a format text.
std::set<std::string> Placeholders(std::string_view s) {
  // A set, so the order and repetition of placeholders do not matter: "{1} of {0}, {1}" gives 0
  // and 1. Languages may thus arrange them as their grammar needs. The digits stay text, so "{00}"
  // differs from "{0}".
  std::set<std::string> found;
  // The search resumes just after the last opening brace, not after its closing one. In "{ {0}"
  // the first brace encloses " {0", which is no number, and the second still finds 0.
  for (size_t open = s.find('{'); open != std::string_view::npos; open = s.find('{', open + 1)) {
    size_t close = s.find('}', open);
    // With no closing brace after this point, later opening braces cannot have one either.
    if (close == std::string_view::npos) break;
    std::string_view inside = s.substr(open + 1, close - open - 1);
    if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [](char c) { return c >= '0' && c <= '9'; }))
      found.insert(std::string(inside));
  }
  return found;
}

}  // namespace

// Turns the list round, from word to pieces into piece to words. With a: "x,y", b: "x" and c:
// "y,z", the pieces x and y are shared, so the result is 2 pieces and 3 words. Blanks around a
// piece are ignored, and so are empty pieces.
SharedPieces CountSharedKoreanPieces(const std::vector<std::pair<std::string, std::string>>& idAndKorean) {
  std::unordered_map<std::string, std::set<std::string>> holders;  // piece -> ids
  for (const auto& [id, korean] : idAndKorean)
    for (std::string_view piece : SplitAt(korean, ',')) {
      std::string_view trimmed = TrimBlanks(piece);
      if (!trimmed.empty()) holders[std::string(trimmed)].insert(id);
    }
  SharedPieces shared;
  // A word may hold several shared pieces, as a does with x and y; the set counts it once, giving
  // 3 and not 4.
  std::set<std::string> words;
  for (const auto& [piece, ids] : holders) {
    // The holders are distinct ids, so a word that repeats a piece within its own meaning does not
    // make it shared.
    if (ids.size() < 2) continue;
    ++shared.pieces;
    words.insert(ids.begin(), ids.end());
  }
  shared.words = static_cast<int>(words.size());
  return shared;
}

SheetReport CheckDictionarySheet(const std::string& text, const std::string& hunspellPath) {
  // Declared first so that it is destroyed last: the log stays quiet through both the whole-sheet
  // parse and the line-by-line one.
  QuietLog quiet;
  SheetReport report;
  report.sheet = "dictionary.tsv";
  std::vector<SheetLine> lines = SheetRecordLines(text);
  // This parse supplies just the record count, which stays 0 if it fails. The faults come from the
  // loop below, which carries on past a bad line.
  if (auto all = MyDicInfo::Paser(&text)) report.records = static_cast<int>(all->size());
  // In a text with bare LF ends the whole file is one line, and it is skipped as a heading unless
  // it starts with the record marker.
  if (lines.empty()) report.faults.push_back("the sheet has no record lines (are its lines CR LF?)");

  std::unordered_set<std::string> stems;
  // Without a readable list the check is turned off; an empty set of stems would instead warn
  // about nearly every word.
  const bool haveHunspell = !hunspellPath.empty() && std::ifstream(hunspellPath).good();
  if (haveHunspell) stems = LoadHunspellStems(hunspellPath);

  ReportDuplicateLines(lines, report);
  std::vector<std::pair<std::string, std::string>> koreanMeanings;
  int seq = 0;
  for (const SheetLine& line : lines) {
    SheetFault fault;
    // `seq` advances for skipped lines too, so it follows the position among the record lines,
    // counted from 0.
    std::optional<MyDicInfo> info = MyDicInfo::ParseRecord(line, seq++, &fault);
    // Tested before the parse result is looked at, so a broken line gives its encoding faults and
    // no parser message on top.
    if (ReportMalformedText(line, report)) continue;
    if (!info) {
      report.faults.push_back(At(line.number, fault.message));
      continue;
    }
    // Lines that were skipped above do not enter the count of shared pieces.
    koreanMeanings.emplace_back(info->id, info->meanKorea);
    if (!IsLowerCaseWord(info->id) && !IdAllowed().count(info->id))
      report.faults.push_back(At(line.number, "id \"" + info->id + "\" is not a lower-case English word"));
    // The limit counts letters, not bytes: 200 Hangul syllables pass although they take 600 bytes.
    if (const size_t letters = LetterCount(info->id); letters > kMaxMeaningLetters)
      report.faults.push_back(At(line.number, "id is " + std::to_string(letters) + " characters long (at most " +
                                                  std::to_string(kMaxMeaningLetters) + ")"));
    // Pairs a label with the address of each meaning so that one loop can serve them all. The
    // pointers refer to `info` and hold for this round alone.
    const std::pair<const char*, const std::string*> meanings[] = {{"Korean", &info->meanKorea},
                                                                   {"English", &info->meanEnglish},
                                                                   {"Japanese", &info->meanJapan},
                                                                   {"Chinese", &info->meanChina},
                                                                   {"Spanish", &info->meanSpain}};
    for (const auto& [column, value] : meanings)
      if (const size_t letters = LetterCount(*value); letters > kMaxMeaningLetters)
        report.faults.push_back(At(line.number, std::string(column) + " meaning of \"" + info->id + "\" is " +
                                                    std::to_string(letters) + " characters long (at most " +
                                                    std::to_string(kMaxMeaningLetters) + ")"));
    CheckKoreanMeaning(*info, line.number, haveHunspell ? &stems : nullptr, report);
    CheckScript(info->meanJapan, "Japanese", IsJapaneseLetter, line.number, report);
    CheckScript(info->meanChina, "Chinese", IsCjk, line.number, report);
    CheckScript(info->meanSpain, "Spanish", IsLatinLetter, line.number, report);
    // These two are tested as whole texts. Korean spacing was handled piece by piece in
    // CheckKoreanMeaning, and the three remaining languages follow below.
    const std::pair<const char*, const std::string*> spaced[] = {{"id", &info->id},
                                                                  {"English", &info->meanEnglish}};
    for (const auto& [column, value] : spaced)
      if (std::string spacing = SpacingFault(*value); !spacing.empty())
        report.faults.push_back(At(line.number, std::string(column) + " of \"" + info->id + "\" " + spacing));
    // Senses are stored with bare commas in every language; the screens space them.
    const std::pair<const char*, const std::string*> senses[] = {{"Japanese", &info->meanJapan},
                                                                 {"Chinese", &info->meanChina},
                                                                 {"Spanish", &info->meanSpain}};
    for (const auto& [column, value] : senses)
      for (std::string_view piece : SplitAt(*value, ','))
        if (std::string spacing = SpacingFault(piece); !spacing.empty())
          report.faults.push_back(At(line.number, std::string(column) + " piece \"" + std::string(piece) + "\" of \"" +
                                                      info->id + "\" " + spacing));
  }
  // Runs after the loop because sharing shows up only across the whole sheet. The result goes into
  // the notes, so it cannot fail a sheet.
  const SharedPieces shared = CountSharedKoreanPieces(koreanMeanings);
  report.notes.push_back(std::to_string(shared.pieces) + " Korean meaning pieces are shared by " +
                         std::to_string(shared.words) +
                         " words (a deal gives such words other pieces, or keeps them off one board)");
  return report;
}

SheetReport CheckTextSheet(const std::string& text) {
  QuietLog quiet;
  SheetReport report;
  report.sheet = "text.tsv";
  std::vector<SheetLine> lines = SheetRecordLines(text);
  if (auto all = TextInfo::Paser(&text)) report.records = static_cast<int>(all->size());
  if (lines.empty()) report.faults.push_back("the sheet has no record lines (are its lines CR LF?)");
  ReportDuplicateLines(lines, report);

  // Holds the texts that parsed. An id whose line was skipped is absent, so if the game uses it,
  // it is reported as missing as well.
  std::unordered_map<std::string, TextInfo> byId;
  for (const SheetLine& line : lines) {
    SheetFault fault;
    std::optional<TextInfo> info = TextInfo::ParseRecord(line, &fault);
    if (ReportMalformedText(line, report)) continue;
    if (!info) {
      report.faults.push_back(At(line.number, fault.message));
      continue;
    }
    const std::string& id = info->id;
    CheckScript(info->korea, "Korean", IsHangulSyllable, line.number, report);
    CheckScript(info->english, "English", IsAsciiLetter, line.number, report);
    CheckScript(info->china, "Chinese", IsCjk, line.number, report);
    CheckScript(info->japan, "Japanese", IsJapaneseLetter, line.number, report);
    // Korean is the reference the other three languages are compared with, so one line can give up
    // to three of these faults.
    std::set<std::string> expected = Placeholders(info->korea);
    for (const std::string* other : {&info->english, &info->china, &info->japan})
      if (Placeholders(*other) != expected)
        report.faults.push_back(At(line.number, "the languages of \"" + id + "\" differ in their {n} placeholders"));
    for (const TextIds::TextFormat& format : TextIds::kTextFormats) {
      if (format.id != id) continue;
      // A format with 2 arguments wants exactly {0} and {1}; a missing number and a surplus one
      // both fail. Testing the Korean set is enough, since the comparison above ties the other
      // languages to it.
      std::set<std::string> wanted;
      for (int k = 0; k < format.arguments; ++k) wanted.insert(std::to_string(k));
      if (expected != wanted)
        report.faults.push_back(At(line.number, "\"" + id + "\" needs the placeholders {0} .. {" +
                                                    std::to_string(format.arguments - 1) + "}"));
    }
    // `id` refers into `info`, so the move has to be the last step of the round. For a repeated id
    // the first record is kept.
    byId.emplace(id, std::move(*info));
  }
  // Works in one direction: a used id must be in the sheet, but an id in the sheet that is not in
  // this list goes unreported.
  for (std::string_view id : TextIds::kUsedTextIds)
    if (!byId.count(std::string(id))) report.faults.push_back("text id \"" + std::string(id) + "\" is used but missing");
  return report;
}

SheetReport CheckStageSheet(const std::string& text) {
  QuietLog quiet;
  SheetReport report;
  report.sheet = "stage.tsv";
  std::vector<SheetLine> lines = SheetRecordLines(text);
  if (auto all = StageInfo::Paser(&text)) report.records = static_cast<int>(all->size());
  if (lines.empty()) report.faults.push_back("the sheet has no record lines (are its lines CR LF?)");
  ReportDuplicateLines(lines, report);
  for (const SheetLine& line : lines) {
    SheetFault fault;
    std::optional<StageInfo> info = StageInfo::ParseRecord(line, &fault);
    if (ReportMalformedText(line, report)) continue;
    if (!info) {
      report.faults.push_back(At(line.number, fault.message));
      continue;
    }
    // Adds a fault with the line and stage id in front. The tests below do not stop one another,
    // so a single stage can collect several.
    auto fail = [&](const std::string& what) { report.faults.push_back(At(line.number, info->id + " " + what)); };
    if (info->m_RowCount <= 0 || info->m_ColCount <= 0) fail("needs at least one row and one column");
    // The product is taken in 64 bits because large counts could overflow an int. Comparing with 0
    // also catches odd negative products, whose remainder is -1.
    if ((int64_t{info->m_RowCount} * info->m_ColCount) % 2 != 0) fail("has an odd number of cells");
    // An icon takes at least two cells, so a board of 4 x 5 = 20 cells allows 1 to 10 icons.
    // Doubling the icon count avoids the rounding of a division.
    if (info->m_IconCount <= 0 || int64_t{info->m_IconCount} * 2 > int64_t{info->m_RowCount} * info->m_ColCount)
      fail("needs between 1 and rows x columns / 2 icons");
    if (info->m_ClearTime <= 0) fail("needs a positive clear time");
    if (info->m_StartSearchItemCount < 0 || info->m_StartInterMingleItemCount < 0) fail("has negative start items");
    if (info->m_NeedToNextLeveCount <= 0) fail("needs a positive count to the next level");
  }
  return report;
}

// The return value counts faults alone, so a sheet with nothing but warnings and notes gives 0.
int PrintSheetReport(const SheetReport& report, std::ostream& out) {
  out << report.sheet << ": " << report.records << " records, " << report.faults.size() << " faults, "
      << report.warnings.size() << " warnings\n";
  for (const std::string& fault : report.faults) out << "  fault: " << fault << "\n";
  // Warnings are hints for a reviewer, not faults: the first few are shown, all are counted.
  constexpr size_t kShownWarnings = 12;
  // With 15 warnings, 12 are printed and the next line says 3 more; the heading already gave the
  // full count.
  for (size_t i = 0; i < report.warnings.size() && i < kShownWarnings; ++i)
    out << "  warning: " << report.warnings[i] << "\n";
  if (report.warnings.size() > kShownWarnings)
    out << "  ... and " << report.warnings.size() - kShownWarnings << " more warnings\n";
  for (const std::string& note : report.notes) out << "  note: " << note << "\n";
  return static_cast<int>(report.faults.size());
}

int RunSheetChecker(const std::string& sheetsDir, std::ostream& out) {
  struct Sheet {
    const char* file;
    SheetReport (*check)(const std::string&);
  };
  // All three checks must fit one function pointer type. A pointer cannot carry a default
  // argument, so the dictionary check is wrapped in a lambda that fills in the hunspell path.
  const Sheet sheets[] = {
      {"dictionary.tsv", [](const std::string& t) { return CheckDictionarySheet(t); }},
      {"text.tsv", CheckTextSheet},
      {"stage.tsv", CheckStageSheet},
  };
  int faults = 0;
  for (const Sheet& sheet : sheets) {
    std::string text;
    SheetReport report;
    // An unreadable file becomes a report with one fault and 0 records, and the remaining sheets
    // are still checked.
    if (engine::Paths::ReadFile(sheetsDir + "/" + sheet.file, text)) {
      report = sheet.check(text);
    } else {
      report.sheet = sheet.file;
      report.faults.push_back("cannot read " + sheetsDir + "/" + sheet.file);
    }
    faults += PrintSheetReport(report, out);
  }
  out << (faults == 0 ? "sheets OK\n" : "sheets have faults\n");
  // Squeezes the total to 0 or 1, so the result does not grow with the number of faults.
  return faults == 0 ? 0 : 1;
}
