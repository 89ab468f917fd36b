// The player's own word file: one word a line, the word, a tab, then its meaning. The file
// comes from any text editor, so it may start with a byte-order mark, end its lines with
// CR LF, LF or CR, and carry blanks of any script around its columns.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "data/my_dic_info.h"

// The lines of a word file, without its byte-order mark; a last line end opens no new line.
std::vector<std::string_view> CustomWordLines(std::string_view text);

// Texts as the log shows a list of them: ["a", "b"].
std::string TextList(const std::vector<std::string_view>& texts);

// The words of a word file, at most `maxWords`, in file order. Around each column the blanks
// (Unicode ones too) and double quotes are dropped; a line without a tab, or with an empty
// word or meaning, is logged as "Error " and its columns, and skipped; an accepted word is
// logged as the word, a blank and the meaning. Each word is its own noun record numbered
// from 0, its meaning in Korean and the word itself in the other languages.
std::vector<MyDicInfo> ParseCustomWords(std::string_view text, size_t maxWords = 1000);
