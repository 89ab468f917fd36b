// JSON for the whole program: nlohmann-json with members kept in written order.
// Read stored or outside data with `ParseJson`, which never throws, and the `Read*` helpers,
// which check types instead of throwing or aborting on a missing member.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using Json = nlohmann::ordered_json;

// Parsed value, or a discarded value (`is_discarded()`) when the text is not JSON.
inline Json ParseJson(const std::string& text) { return Json::parse(text, nullptr, false); }

// Typed member reads: nullopt when the member is missing or of another type.
std::optional<std::string> ReadString(const Json& obj, const char* key);
std::optional<double> ReadNumber(const Json& obj, const char* key);
std::optional<long long> ReadInt(const Json& obj, const char* key);
std::optional<bool> ReadBool(const Json& obj, const char* key);

}  // namespace engine
