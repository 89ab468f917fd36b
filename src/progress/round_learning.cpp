#include "progress/round_learning.h"

namespace QOR {

// TODO(history): the recorder; these keep the round's words only.
void RoundLearning::Start(std::vector<std::string> keys, double /*now*/) {
  keys_ = std::move(keys);
  confusions_.clear();
  committed_ = false;
}
void RoundLearning::Touched(const std::string&, double) {}
void RoundLearning::WrongPair(const std::string&, const std::string&, const std::string&, double) {}
void RoundLearning::Removed(const std::string&, double) {}
void RoundLearning::Hinted(const std::string&) {}
const std::vector<RoundLearning::Confusion>& RoundLearning::Confusions() const { return confusions_; }
std::vector<std::string> RoundLearning::LeftOnBoard() const { return {}; }
void RoundLearning::Commit(WordHistory&, bool) { committed_ = true; }

}  // namespace QOR
