// A dictionary from T1 to inner dictionaries from T2 to T3.
#pragma once
#include <map>

template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
 public:
  // The inner dictionary for key1, made empty first when there is none (like operator[]).
  std::map<T2, T3>& operator[](const T1& key1) { return std::map<T1, std::map<T2, T3>>::operator[](key1); }
  // True when key1 has an inner dictionary holding key2; never adds anything.
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto it = this->find(key1);
    return it != this->end() && it->second.count(key2) != 0;
  }
};
