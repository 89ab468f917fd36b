// Reading the player's word file (see custom_words.h for its lines) without stalling a frame:
// WordFileReader takes the file in bounded steps — a slice of bytes read, then a slice checked
// — and parses it at the end, so a caller on the main thread runs one Step per frame. Any file
// can be handed to it: a folder, an unreadable or huge file, binary data, text in another
// encoding or with absurd lines is refused with a reason, and no words come out of it.
//
// The words are kept in the store under "UserWordDatas" as JSON: {"array": [records]}.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "data/my_dic_info.h"

enum class WordFileStatus {
  Read,        // at least one word
  Missing,     // no such file
  NotAFile,    // a folder or another kind of entry
  Unreadable,  // it exists but cannot be opened or read
  TooLarge,    // more than kMaxBytes
  Empty,       // nothing but blanks
  Binary,      // control bytes no text file holds (a picture, an archive …)
  NotUtf8,     // text in another encoding (UTF-16, a legacy code page)
  LongLine,    // a line longer than kMaxLineChars characters
  NoWords,     // text, but no line with a word, a tab and a meaning
};

struct WordFileResult {
  WordFileStatus status = WordFileStatus::Missing;
  std::string path;
  std::vector<MyDicInfo> words;
  size_t bytes = 0;  // the file's size
  int line = 0;      // NotUtf8, LongLine: the first line at fault (1-based)
  bool ok() const { return status == WordFileStatus::Read; }
  // One line for a person, in English (logs and the command line).
  std::string Describe() const;
};

class WordFileReader {
 public:
  static constexpr size_t kMaxBytes = 4u << 20;         // a 1000-word file is a few dozen KB
  static constexpr size_t kMaxLineChars = 1000;         // a word, a tab and a long meaning
  static constexpr size_t kStepBytes = 256u << 10;      // read or checked per step
  static constexpr size_t kMaxWords = 1000;             // later lines are not examined

  explicit WordFileReader(std::string path);
  // One bounded piece of the work; true once the result is final.
  bool Step();
  bool Done() const { return phase_ == Phase::Done; }
  const WordFileResult& Result() const { return result_; }
  // All steps at once (the command line, tests).
  static WordFileResult ReadNow(const std::string& path);

 private:
  enum class Phase { Open, Read, Check, Parse, Done };
  bool Finish(WordFileStatus status);
  bool CheckSlice();

  Phase phase_ = Phase::Open;
  WordFileResult result_;
  std::ifstream in_;
  std::string text_;
  size_t checked_ = 0;    // bytes of text_ checked so far
  int line_ = 1;          // the line at checked_
  size_t lineChars_ = 0;  // characters of that line so far
  bool blank_ = true;     // nothing but blanks so far
};

// The stored words: JSON under "UserWordDatas", written to disk at once (a store that cannot
// write keeps it in memory and says so, as for every save).
void StoreCustomWords(const std::vector<MyDicInfo>& words);
std::vector<MyDicInfo> StoredCustomWords();
