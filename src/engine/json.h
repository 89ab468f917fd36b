// JSON for the whole program: nlohmann-json with members kept in written order.
// Read stored or outside data with `ParseJson`, which never throws, and the `Read*` helpers,
// which check types instead of throwing or aborting on a missing member.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects that `ParseJson` accepts. Our own files stay far
// below it; copying, merging and destroying a value recurse once per level, so a text nested
// thousands deep (a damaged or hostile file) would overflow the stack long before it is used.
inline constexpr int kMaxJsonDepth = 64;

// Parsed value, or a discarded value (`is_discarded()`) when the text is not JSON or nests
// deeper than kMaxJsonDepth; the depth fault is logged, callers log what they skip.
// Every reader of files and stored texts goes through here.
Json ParseJson(const std::string& text);

// Typed member reads: nullopt when the member is missing or of another type.
std::optional<std::string> ReadString(const Json& obj, const char* key);
std::optional<double> ReadNumber(const Json& obj, const char* key);
// Integers beyond the range of long long saturate at its ends instead of wrapping.
std::optional<long long> ReadInt(const Json& obj, const char* key);
std::optional<bool> ReadBool(const Json& obj, const char* key);

// A whole number held into [lo, hi]: integers of any size and numbers written with a
// fraction-free exponent ("3e9", or digits too long for 64 bits) saturate at the nearer end.
// nullopt when the member is missing, not a number, NaN or has a fraction.
std::optional<long long> ReadIntIn(const Json& obj, const char* key, long long lo, long long hi);

}  // namespace engine
