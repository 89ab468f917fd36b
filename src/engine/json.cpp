#include "engine/json.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {
const Json* Member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Offset of the first bracket that opens level `limit` + 1, or npos. Brackets inside strings
// do not count. In a valid text these brackets are exactly its structure; an invalid text may
// be counted differently after its first fault, but the parser stops at that fault anyway.
size_t FirstTooDeep(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string::npos;
}
}  // namespace

Json ParseJson(const std::string& text) {
  // The depth is checked before parsing: the parser itself copies values as an object grows,
  // so a deep value must never be built at all.
  if (const size_t at = FirstTooDeep(text, kMaxJsonDepth); at != std::string::npos) {
    Log::Errorf("JSON: nested deeper than ", kMaxJsonDepth, " levels (at byte ", at, "); the text is not read");
    return Json(Json::value_t::discarded);
  }
  return Json::parse(text, nullptr, false);
}

std::optional<std::string> ReadString(const Json& obj, const char* key) {
  const Json* m = Member(obj, key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

std::optional<double> ReadNumber(const Json& obj, const char* key) {
  const Json* m = Member(obj, key);
  if (!m || !m->is_number()) return std::nullopt;
  return m->get<double>();
}

std::optional<long long> ReadInt(const Json& obj, const char* key) {
  const Json* m = Member(obj, key);
  if (!m || !m->is_number_integer()) return std::nullopt;
  if (m->is_number_unsigned()) {
    const auto u = m->get<unsigned long long>();
    return u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
  }
  return m->get<long long>();
}

std::optional<bool> ReadBool(const Json& obj, const char* key) {
  const Json* m = Member(obj, key);
  if (!m || !m->is_boolean()) return std::nullopt;
  return m->get<bool>();
}

std::optional<long long> ReadIntIn(const Json& obj, const char* key, long long lo, long long hi) {
  const Json* m = Member(obj, key);
  if (!m || !m->is_number()) return std::nullopt;
  if (m->is_number_unsigned()) {
    const auto u = m->get<unsigned long long>();
    if (hi < 0) return hi;
    return u > static_cast<unsigned long long>(hi) ? hi : std::max(lo, static_cast<long long>(u));
  }
  if (m->is_number_integer()) return std::clamp(m->get<long long>(), lo, hi);
  const double d = m->get<double>();
  if (std::isnan(d) || d != std::trunc(d)) return std::nullopt;  // infinities are whole here
  // Compared as doubles: a double beyond the range of long long must not be converted.
  if (d <= static_cast<double>(lo)) return lo;
  if (d >= static_cast<double>(hi)) return hi;
  return static_cast<long long>(d);
}

}  // namespace engine
