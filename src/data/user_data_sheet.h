// The base of every data sheet: a loaded asset holding its records in file order (`arr`) and a
// dictionary from record id to record (`dic`), with one registered instance per sheet type.
// A sheet is filled from a tab-separated text file: `DataPaser` turns the text into records,
// then the enable step registers the sheet and builds `dic`.
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/sheet_format.h"
#include "engine/log.h"
#include "engine/paths.h"

// A sheet record type: it names its key and the parse operation that makes records from text.
template <typename T>
concept IUserDataSheet = requires(const T& record, const std::string* file, SheetFault* fault) {
  record.GetId();
  record.GetParser()(file, fault);
};

// One registered instance per type `T` among the loaded assets of that type.
template <typename T>
class AssetSingletone {
 public:
  AssetSingletone(const AssetSingletone&) = delete;
  AssetSingletone& operator=(const AssetSingletone&) = delete;

  // The registered instance; when there is none, the first loaded asset of `T` is registered.
  // Null when no asset of `T` is loaded.
  static T* inst() {
    if (!_inst && !Loaded().empty()) _inst = Loaded().front();
    return static_cast<T*>(_inst);
  }
  // True when the asset enabled last became the registered one.
  static inline bool IsFirst = false;

 protected:
  AssetSingletone() { Loaded().push_back(this); }
  ~AssetSingletone() {
    auto& loaded = Loaded();
    loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
    if (_inst == this) _inst = nullptr;
  }
  // The registration rule of the enable step: the first asset enabled while none is registered
  // becomes the registered one. Enabling the registered asset again counts as first.
  void RegisterOnEnable() {
    IsFirst = _inst == nullptr || _inst == this;
    if (IsFirst) _inst = this;
  }

  static inline AssetSingletone* _inst = nullptr;  // the registered instance

 private:
  static std::vector<AssetSingletone*>& Loaded() {
    static std::vector<AssetSingletone*> loaded;
    return loaded;
  }
};

template <IUserDataSheet T>
class UserDataSheet : public AssetSingletone<UserDataSheet<T>> {
 public:
  using Base = AssetSingletone<UserDataSheet<T>>;

  std::optional<std::string> InfoTextAsset;  // the source text, read only by DataPaser (let go once loaded)
  // id -> its record in `arr`, built by the enable step. The map points into `arr` instead of
  // holding copies, so the dictionary's words are in memory once.
  std::unordered_map<std::string_view, const T*> dic;
  std::vector<T> arr;                        // the records in file order
  SheetFault lastFault;                      // where the last DataPaser stopped (line 0: it did not)

  UserDataSheet() = default;
  virtual ~UserDataSheet() = default;
  // `dic` points into `arr`: a copy would point into the other sheet's records. A move keeps
  // the records where they are.
  UserDataSheet(const UserDataSheet&) = delete;
  UserDataSheet& operator=(const UserDataSheet&) = delete;
  UserDataSheet(UserDataSheet&&) = default;
  UserDataSheet& operator=(UserDataSheet&&) = default;

  // Registers this sheet (when none is registered yet) and rebuilds `dic` from `arr`.
  virtual void OnEnable() {
    Base::RegisterOnEnable();
    if (!Base::IsFirst || arr.empty()) return;
    std::unordered_map<std::string_view, const T*> built;
    built.reserve(arr.size());
    for (const T& record : arr) {
      // A repeated id keeps its first record; the fault is logged so the sheet gets fixed.
      if (!built.emplace(record.GetId(), &record).second)
        engine::Log::Errorf("Sheet : duplicate id \"", record.GetId(), "\" : the first record is kept");
    }
    dic = std::move(built);
  }

  // `arr` <- the record type's parser applied to `InfoTextAsset`; empty when the parse fails.
  virtual void DataPaser() {
    lastFault = {};
    const std::string* file = InfoTextAsset ? &*InfoTextAsset : nullptr;
    std::optional<std::vector<T>> records = T{}.GetParser()(file, &lastFault);
    arr = records ? std::move(*records) : std::vector<T>{};
  }

  // Takes `text` as the source, parses it and enables the sheet. True when records were read.
  bool LoadFromText(std::string text) {
    InfoTextAsset = std::move(text);
    DataPaser();
    OnEnable();
    // The records hold all of it: a running game does not keep the file's text as well (the
    // dictionary's is close to a megabyte).
    InfoTextAsset.reset();
    return !arr.empty();
  }
  // The same from a file; a file that cannot be read is logged and leaves the sheet empty.
  bool LoadFromFile(const std::string& path) {
    std::string text;
    if (!engine::Paths::ReadFile(path, text)) {
      engine::Log::Errorf("Sheet : cannot read ", path);
      InfoTextAsset.reset();
      DataPaser();
      OnEnable();
      return false;
    }
    return LoadFromText(std::move(text));
  }
  // The same from a file of the shipped sheets folder (`Paths::Assets()` + "/sheets/").
  bool Load(const std::string& fileName) { return LoadFromFile(engine::Paths::Assets() + "/sheets/" + fileName); }

  // The record with this id, or null.
  const T* Find(const std::string& id) const {
    auto it = dic.find(id);
    return it == dic.end() ? nullptr : it->second;
  }
};
