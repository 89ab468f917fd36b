// The seam the windows, services and screens reach the game through: the game manager fills
// every piece of it when it is made, and when it goes only what it read at start-up stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_services.h"
#include "data/sheets.h"
#include "integration/game_fixture.h"

namespace {

struct Hook {
  const char* name;
  bool filled;
};

std::vector<Hook> Hooks(const GameServices& s) {
  return {{"enterPlayMode", bool(s.enterPlayMode)},
          {"enterLobby", bool(s.enterLobby)},
          {"save", bool(s.save)},
          {"text", bool(s.text)},
          {"invokeUnScaledTime", bool(s.invokeUnScaledTime)},
          {"watchVideo", bool(s.watchVideo)},
          {"playInterstitial", bool(s.playInterstitial)},
          {"speak", bool(s.speak)},
          {"share", bool(s.share)},
          {"rate", bool(s.rate)},
          {"isMatchSetting", bool(s.isMatchSetting)},
          {"isGameTest", bool(s.isGameTest)}};
}

using GameServicesTest = GameFixture;

TEST_F(GameServicesTest, FilledByTheManagerAndEmptiedWhenItGoes) {
  const GameServices& s = Game();
  EXPECT_EQ(s.player, &gm->playerInfo);
  ASSERT_NE(gm->sr, nullptr);
  EXPECT_EQ(s.round, gm->sr.get());
  EXPECT_EQ(s.dictionary, GM::sheetMyDic);
  EXPECT_EQ(s.texts, GM::SheetText);
  EXPECT_EQ(s.lang, GM::lang);
  EXPECT_EQ(s.state, &GM::state);
  EXPECT_TRUE(s.HasState(QOR::Lobby));
  for (const Hook& h : Hooks(s)) EXPECT_TRUE(h.filled) << h.name << " is not filled";
  EXPECT_EQ(s.text("Txid_Notice"), gm->GetText("Txid_Notice"));

  // The record a screen changes through the seam is the one the manager saves.
  s.player->_apple = 4321;
  s.save();
  EXPECT_NE(store->GetString(QOR::PlayerInfo::saveKey).value_or("").find("\"_apple\":4321"), std::string::npos);

  const SheetMyDic* dictionary = s.dictionary;
  gm = nullptr;
  world.reset();  // the manager goes with its world
  EXPECT_EQ(s.player, nullptr);
  EXPECT_EQ(s.round, nullptr);
  for (const Hook& h : Hooks(s)) EXPECT_FALSE(h.filled) << h.name << " still reaches the manager that went";
  EXPECT_EQ(s.dictionary, dictionary);  // the sheets live for the whole run
  world = std::make_unique<engine::World>();
}

}  // namespace
