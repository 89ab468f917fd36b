// What the board asks of the game around it: the counters a removed pair raises, speech, the
// online-match flag, the star that flies to the score, texts and notice windows. The game
// manager fills this in once (game/board_game_link.h does it); tests put probes in.
// Any member may stay empty: the board then leaves that piece out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "progress/player_info.h"

struct BoardServices {
  // The save record: its m_DeletePairCount and ScoreCur go up by one per removed pair.
  std::function<QOR::PlayerInfo*()> player;
  // The round record's _delCount (one per removed pair).
  std::function<int32_t*()> roundDelCount;
  // Says the touched word (the English word, also on a meaning tile).
  std::function<void(const std::string& word)> speak;
  // True while an online match is being set up: removed pairs send no star.
  std::function<bool()> isMatchSetting;
  // Sends the fly-to-counter star from this world point to the play screen's score star,
  // after `delay` s; on arrival the play screen shows the score current at that moment.
  std::function<void(engine::Vec3 worldFrom, float delay)> flyStarToScore;
  // A text of the text sheet in the game language; the id itself when unset.
  std::function<std::string(const std::string& textId)> text;
  // Opens a confirmation window with one button and no action (time scale 1); returns the
  // window's object, which the board waits on while it exists, or null.
  std::function<engine::GameObject*(const std::string& message, const std::string& buttonText)> noticeWindow;

  // What the learner does, for the learning record. Words are named by their English word
  // (the record's id): a tile of `word` touched; two tiles touched one after the other that
  // are not a pair (`word` the first, `otherWord` and `otherText` the second tile's word and
  // shown text); a pair removed by the player; a hint shown on a pair.
  std::function<void(const std::string& word)> tileTouched;
  std::function<void(const std::string& word, const std::string& otherWord, const std::string& otherText)> wrongPair;
  std::function<void(const std::string& word)> pairRemoved;
  std::function<void(const std::string& word)> hintShown;
  // True while listening tiles are on: English tiles show a speaker instead of the word and
  // speak it when touched.
  std::function<bool()> listeningTiles;
};
