#include "engine/json.h"

namespace engine {
namespace {
const Json* Member(const Json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}
}  // namespace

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
  return m->get<long long>();
}

std::optional<bool> ReadBool(const Json& obj, const char* key) {
  const Json* m = Member(obj, key);
  if (!m || !m->is_boolean()) return std::nullopt;
  return m->get<bool>();
}

}  // namespace engine
