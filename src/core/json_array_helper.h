// Writes and reads arrays as one JSON object whose single member "array" holds the elements,
// each in its field-by-field form (T needs nlohmann to_json/from_json).
#pragma once
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"

class JsonArrayHelper {
 public:
  template <typename T>
  struct Wrapper {
    std::vector<T> array;
  };

  template <typename T>
  static std::string ToJson(const std::vector<T>& array) {
    engine::Json j = engine::Json::object();
    j["array"] = array;
    return j.dump();
  }

  // The elements of "array"; empty (with a log line) when the text is not such an object.
  template <typename T>
  static std::vector<T> FromJson(const std::string& json) {
    engine::Json j = engine::ParseJson(json);
    std::vector<T> out;
    if (j.is_discarded() || !j.is_object() || !j.contains("array") || !j["array"].is_array()) {
      engine::Log::Error("JsonArrayHelper: not an object with an \"array\" list");
      return out;
    }
    for (const auto& e : j["array"]) {
      try {
        out.push_back(e.get<T>());
      } catch (const std::exception& ex) {
        engine::Log::Errorf("JsonArrayHelper: element skipped: ", ex.what());
      }
    }
    return out;
  }
};
