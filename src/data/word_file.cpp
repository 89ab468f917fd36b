#include "data/word_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/json_array_helper.h"
#include "data/custom_words.h"
#include "data/sheet_format.h"
#include "engine/kv_store.h"
#include "engine/log.h"

namespace {

constexpr const char* kStoreKey = "UserWordDatas";

// Bytes 0x00-0x1F that a text file may hold: tab, line feed, form feed, carriage return.
bool IsTextControl(unsigned char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The length of the UTF-8 sequence that starts at `at` (1 to 4), or 0 when it is not UTF-8:
// a stray continuation byte, a cut sequence, an overlong form, a UTF-16 surrogate or a
// value past U+10FFFF.
size_t Utf8SequenceAt(const std::string& s, size_t at) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
  else return 0;
  if (at + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string Size(size_t bytes) {
  if (bytes >= (1u << 20)) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10)) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string WordFileResult::Describe() const {
  switch (status) {
    case WordFileStatus::Read: return std::to_string(words.size()) + " words read from " + path;
    case WordFileStatus::Missing: return path + ": no such file";
    case WordFileStatus::NotAFile: return path + " is a folder, not a word file";
    case WordFileStatus::Unreadable: return path + " cannot be read (check its permissions)";
    case WordFileStatus::TooLarge:
      return path + " is too large (" + Size(bytes) + "; a word file is at most " + Size(WordFileReader::kMaxBytes) + ")";
    case WordFileStatus::Empty: return path + " is empty";
    case WordFileStatus::Binary: return path + " is not a text file";
    case WordFileStatus::NotUtf8: return path + " is not UTF-8 text (line " + std::to_string(line) + "); save it as UTF-8";
    case WordFileStatus::LongLine:
      return path + ": line " + std::to_string(line) + " is longer than " + std::to_string(WordFileReader::kMaxLineChars) +
             " characters";
    case WordFileStatus::NoWords: return path + " has no line of a word, a tab and its meaning";
  }
  return path;
}

WordFileReader::WordFileReader(std::string path) { result_.path = std::move(path); }

bool WordFileReader::Finish(WordFileStatus status) {
  result_.status = status;
  phase_ = Phase::Done;
  in_.close();
  if (status != WordFileStatus::Read) {
    result_.words.clear();
    text_.clear();
  }
  return true;
}

bool WordFileReader::Step() {
  namespace fs = std::filesystem;
  switch (phase_) {
    case Phase::Open: {
      std::error_code ec;
      const fs::file_status st = fs::status(result_.path, ec);
      if (ec || !fs::exists(st)) {
        // A path that cannot even be looked at (a folder on the way refuses us) is unreadable.
        return Finish(ec && ec != std::errc::no_such_file_or_directory ? WordFileStatus::Unreadable
                                                                         : WordFileStatus::Missing);
      }
      if (!fs::is_regular_file(st)) return Finish(WordFileStatus::NotAFile);
      const uintmax_t size = fs::file_size(result_.path, ec);
      if (ec) return Finish(WordFileStatus::Unreadable);
      result_.bytes = static_cast<size_t>(size);
      if (size > kMaxBytes) return Finish(WordFileStatus::TooLarge);
      in_.open(result_.path, std::ios::binary);
      if (!in_) return Finish(WordFileStatus::Unreadable);
      text_.reserve(result_.bytes);
      phase_ = Phase::Read;
      return false;
    }
    case Phase::Read: {
      const size_t before = text_.size();
      text_.resize(before + kStepBytes);
      in_.read(text_.data() + before, static_cast<std::streamsize>(kStepBytes));
      text_.resize(before + static_cast<size_t>(in_.gcount()));
      if (in_.bad()) return Finish(WordFileStatus::Unreadable);
      // A file that grows while it is read stops at the limit too.
      if (text_.size() > kMaxBytes) {
        result_.bytes = text_.size();
        return Finish(WordFileStatus::TooLarge);
      }
      if (!in_.eof()) return false;
      in_.close();
      result_.bytes = text_.size();
      // Text in UTF-16 starts with its byte-order mark; said so before its zero bytes look binary.
      if (text_.size() >= 2 && ((text_[0] == '\xFF' && text_[1] == '\xFE') || (text_[0] == '\xFE' && text_[1] == '\xFF')))
        return Finish(WordFileStatus::NotUtf8);
      if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) checked_ = 3;
      phase_ = Phase::Check;
      return false;
    }
    case Phase::Check:
      return CheckSlice();
    case Phase::Parse: {
      engine::Log::Infof(TextList(CustomWordLines(text_)));
      if (blank_) return Finish(WordFileStatus::Empty);
      result_.words = ParseCustomWords(text_, kMaxWords);
      text_.clear();
      return Finish(result_.words.empty() ? WordFileStatus::NoWords : WordFileStatus::Read);
    }
    case Phase::Done: return true;
  }
  return true;
}

// Checks up to kStepBytes more of the text: control bytes, UTF-8 and line lengths. A file is
// refused as binary at its first stray control byte and as another encoding at its first
// sequence that is not UTF-8.
bool WordFileReader::CheckSlice() {
  const size_t end = std::min(text_.size(), checked_ + kStepBytes);
  while (checked_ < end) {
    const auto c = static_cast<unsigned char>(text_[checked_]);
    if (c < 0x20 && !IsTextControl(c)) return Finish(WordFileStatus::Binary);
    if (c == 0x7F) return Finish(WordFileStatus::Binary);
    if (c == '\n' || c == '\r') {
      // CR LF is one line end.
      if (c == '\r' && checked_ + 1 < text_.size() && text_[checked_ + 1] == '\n') ++checked_;
      ++checked_;
      ++line_;
      lineChars_ = 0;
      continue;
    }
    const size_t n = Utf8SequenceAt(text_, checked_);
    if (n == 0) {
      // Binary data rarely gets far as UTF-8: a zero byte anywhere says what it is.
      if (text_.find('\0', checked_) != std::string::npos) return Finish(WordFileStatus::Binary);
      result_.line = line_;
      return Finish(WordFileStatus::NotUtf8);
    }
    if (++lineChars_ > kMaxLineChars) {
      result_.line = line_;
      return Finish(WordFileStatus::LongLine);
    }
    if (blank_ && !IsBlankText(std::string_view(text_).substr(checked_, n))) blank_ = false;
    checked_ += n;
  }
  if (checked_ >= text_.size()) phase_ = Phase::Parse;
  return false;
}

WordFileResult WordFileReader::ReadNow(const std::string& path) {
  WordFileReader reader(path);
  while (!reader.Step()) {
  }
  return reader.Result();
}

void StoreCustomWords(const std::vector<MyDicInfo>& words) {
  const std::string json = JsonArrayHelper::ToJson(words);
  if (!words.empty()) engine::Log::Infof(words[0].id);
  engine::Log::Infof("json = ", json);
  engine::Log::Infof("SaveJson ", json);
  engine::Prefs::SetString(kStoreKey, json);
  engine::Prefs::Save();
}

std::vector<MyDicInfo> StoredCustomWords() {
  const std::string json = engine::Prefs::GetString(kStoreKey);
  if (json.empty()) return {};
  return JsonArrayHelper::FromJson<MyDicInfo>(json);
}
