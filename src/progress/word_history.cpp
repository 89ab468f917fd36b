#include "progress/word_history.h"

#include "data/my_dic_info.h"
#include "progress/player_info.h"

namespace QOR {

const WordRecord* WordHistory::Find(std::string_view key) const {
  auto it = words_.find(key);
  return it == words_.end() ? nullptr : &it->second;
}

WordRecord& WordHistory::At(const std::string& key) { return words_[key]; }

void WordHistory::SetKnown(const std::string& key, bool known) { At(key).known = known; }

void WordHistory::ForEach(const std::function<void(const std::string&, const WordRecord&)>& visit) const {
  for (const auto& [key, record] : words_) visit(key, record);
}

std::string WordHistory::ToText() const { return {}; }  // TODO(history): stored form

bool WordHistory::FromText(const std::string& /*text*/, int* dropped) {
  if (dropped) *dropped = 0;
  return true;
}

std::string HistoryKey(const MyDicInfo& word, bool myWords) { return myWords ? "my:" + word.id : word.id; }

int32_t TodayNumber() {
  using namespace std::chrono;
  return static_cast<int32_t>(duration_cast<hours>(PlayerInfo::Now().time_since_epoch()).count() / 24);
}

}  // namespace QOR
