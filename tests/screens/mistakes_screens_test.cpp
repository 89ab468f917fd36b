// Mistakes shown where they help: the result screens list the round's mixed-up pairs and, at a
// time-out, the words left with their meanings (and nothing when there is nothing to list);
// the review's lists by period and mistakes, each row's counts, the known mark (saved, undone)
// and the learner's own words as a list of their own.
#include <algorithm>
#include <string>
#include <vector>

#include "data/custom_words.h"
#include "data/word_file.h"
#include "engine/ui/rich_text.h"
#include "integration/game_fixture.h"
#include "progress/word_history.h"
#include "core/palette.h"
#include "screens/canvas_review.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "screens/study_words.h"

using QOR::RoundLearning;
using QOR::WordHistory;
using QOR::WordRecord;
using L = E_ReviewTitleState;

namespace {

// Test records in the order given, each with a meaning of two senses parted by a comma:
// Words({"ant", "bee"}) gives bee the meaning "bee-뜻,둘째" and seqNum 1. The comma lets the tests
// see how a list of senses is spaced on screen.
std::vector<MyDicInfo> Words(std::initializer_list<const char*> ids) {
  std::vector<MyDicInfo> out;
  for (const char* id : ids) {
    MyDicInfo w;
    w.id = id;
    w.meanKorea = std::string(id) + "-뜻,둘째";
    // Read before the push, so the number is the record's zero-based place in the list.
    w.seqNum = static_cast<int32_t>(out.size());
    out.push_back(w);
  }
  return out;
}

// Drops the colour tags by joining the text of the parsed spans, so a test can compare wording and
// line breaks apart from colours.
std::string Plain(const std::string& rich) {
  std::string plain;
  for (const auto& span : engine::ParseColorTags(rich, {})) plain += span.text;
  return plain;
}

}  // namespace

// ---- what the screens compute

TEST(ReviewLists, EachListTakesTheRightWordsOfASmallHistory) {
  // A fixed day in place of the real date, so the ages below and the edges of the 7 and 14 day
  // windows stay the same on each run.
  constexpr int32_t today = 20000;
  const std::vector<MyDicInfo> dictionary = Words({"ant", "bee", "cat", "dog", "elk", "fox"});
  // "ant" is in both lists on purpose: its history lies under "my:ant" here and under "ant" for
  // the dictionary, and the two must not mix.
  const std::vector<MyDicInfo> mine = Words({"ant", "zed"});
  WordHistory h;
  // Overwrites the counts and the day of a key's record. An age of 3 days is stored as 20000 - 3 =
  // 19997; a negative age stores 0.
  auto put = [&](const std::string& key, int dealt, int cleared, int wrong, int timedOut, int daysAgo) {
    WordRecord& r = h.At(key);
    r.dealt = static_cast<uint16_t>(dealt), r.cleared = static_cast<uint16_t>(cleared);
    r.wrongPaired = static_cast<uint16_t>(wrong), r.timedOut = static_cast<uint16_t>(timedOut);
    r.lastSeenDay = daysAgo < 0 ? 0 : today - daysAgo;
  };
  // ant: never met (in the dictionary); its namesake among the learner's words was missed today.
  put("bee", 2, 2, 0, 0, 0);   // seen today, never missed
  put("cat", 3, 2, 1, 0, 10);  // missed, ten days ago
  put("dog", 1, 0, 0, 1, 3);   // left at a time-out three days ago
  put("elk", 1, 1, 0, 0, 7);   // a week ago: out of this week
  h.SetKnown("fox", true);     // marked known, never dealt
  put("my:ant", 1, 0, 2, 0, 0);

  // The expected rows are indexes into the list passed in, not seqNum or history keys. For Day7
  // bee (age 0) and dog (3) are in, while elk at exactly 7 is out, so the window covers ages 0 to
  // 6. Day14 adds cat (10) and elk. The lists of missed words take both kinds of miss: cat by a
  // wrong pair, dog by a time-out. Total needs no history, so ant and zed appear there too.
  const struct {
    L list;
    bool mine;
    std::vector<int> rows;
  } cases[] = {
      {L::Total, false, {0, 1, 2, 3, 4, 5}}, {L::Day7, false, {1, 3}},      {L::TotalX, false, {2, 3}},
      {L::Today, false, {1}},                {L::Day7X, false, {3}},        {L::Day14, false, {1, 2, 3, 4}},
      {L::Total, true, {0, 1}},              {L::TotalX, true, {0}},        {L::Day7, true, {0}},
  };
  // The mine flag picks the list and also tells ReviewRows which keys to look under; the two have
  // to agree, or "ant" would be judged by the other word's record.
  for (const auto& c : cases)
    EXPECT_EQ(Screens::ReviewRows(c.mine ? mine : dictionary, c.mine, h, c.list, today), c.rows)
        << "list " << static_cast<int>(c.list) << (c.mine ? " of my words" : "");
  // A clock set back (last seen "tomorrow") keeps the word among the recent ones.
  put("bee", 1, 1, 0, 0, -1);
  // put() turned the -1 into day 0, so the day after today is written by hand. Its age comes out
  // as -1, which still has to count as within the week: bee stays beside dog.
  h.At("bee").lastSeenDay = today + 1;
  EXPECT_EQ(Screens::ReviewRows(dictionary, false, h, L::Day7, today), (std::vector<int>{1, 3}));
}

TEST(ReviewLists, RowCountsShowDealtClearedMissedAndTheLatestConfusion) {
  const std::string format = "dealt {0} · cleared {1} · missed {2}";
  WordRecord r;
  // A word with no record at all gives an empty text, not a row of zeros.
  EXPECT_EQ(Screens::ReviewCountsText(nullptr, format), "");
  EXPECT_EQ(Screens::ReviewCountsText(&r, format), "") << "a record without a round (a known mark) is not met";
  // The missed figure is the sum of both kinds of miss: 2 wrong pairs + 1 time-out = 3.
  r.dealt = 5, r.cleared = 3, r.wrongPaired = 2, r.timedOut = 1;
  EXPECT_EQ(Screens::ReviewCountsText(&r, format), "dealt 5 · cleared 3 · missed 3");
  // The confused word is added after the counts only when there is one; the line above shows the
  // same record without the arrow.
  r.confusedWith = "시계";
  EXPECT_EQ(Screens::ReviewCountsText(&r, format), "dealt 5 · cleared 3 · missed 3 \u2194 시계");
  // The search box inside the learner's words: exact first, then without regard to case.
  const std::vector<MyDicInfo> mine = Words({"Apple", "apple", "Pear"});
  // The blanks around the query are trimmed. "Apple" at 0 would match first if case were ignored
  // from the start, so the answer 1 proves that the exact pass runs over the whole list before the
  // loose one.
  EXPECT_EQ(Screens::FindInWords(mine, " apple "), 1);
  EXPECT_EQ(Screens::FindInWords(mine, "PEAR"), 2);
  EXPECT_EQ(Screens::FindInWords(mine, "plum"), std::nullopt);
  // A query of blanks is empty once trimmed and must find nothing, rather than match the first
  // word.
  EXPECT_EQ(Screens::FindInWords(mine, "  "), std::nullopt);
}

TEST(RoundMistakes, ListsEachConfusionOnceAndTheWordsLeftWithMeaningsAndNothingWhenClean) {
  SheetMyDic sheet;
  sheet.arr = Words({"shop", "clock", "bird"});
  // The map gets the addresses of the elements of sheet.arr, so the array has to be filled before
  // this loop and must not grow after it.
  for (const MyDicInfo& w : sheet.arr) sheet.dic.emplace(w.id, &w);
  const std::vector<MyDicInfo> mine = Words({"kite"});
  const engine::Color gold{1, 0.8f, 0.3f, 1}, red{1, 0.5f, 0.5f, 1};
  // The result as plain text. A null `left` stands for a round without a list of words left, as
  // after a win; a pointer to an empty vector stands for a list with nothing in it.
  auto text = [&](const std::vector<RoundLearning::Confusion>& c, const std::vector<std::string>* left) {
    return Plain(Screens::RoundMistakesText(c, left, &sheet, &mine, engine::SystemLanguage::Korean, "Mixed up",
                                            "Words left", gold, red));
  };
  // The same confusion twice must give one line. The line is made of the first key, without its
  // "my:", and the third field as it stands: "clock-뜻", not the full meaning "clock-뜻,둘째".
  const std::vector<RoundLearning::Confusion> mixed = {
      {"shop", "clock", "clock-뜻"}, {"shop", "clock", "clock-뜻"}, {"my:kite", "bird", "bird"}};
  // Three ways to look up a meaning: bird in the sheet, my:kite among the learner's words, and
  // gone in neither, which is listed by its name alone with no colon after it.
  const std::vector<std::string> left = {"bird", "my:kite", "gone"};
  const std::vector<std::string> none;

  EXPECT_EQ(text(mixed, nullptr), "Mixed up\nshop \u2194 clock-뜻\nkite \u2194 bird");
  // With both parts present a blank line stands between them, and the senses get a space after the
  // comma.
  EXPECT_EQ(text(mixed, &left), "Mixed up\nshop \u2194 clock-뜻\nkite \u2194 bird\n\n"
                                "Words left\nbird : bird-뜻, 둘째\nkite : kite-뜻, 둘째\ngone");
  // rfind with position 0 matches only at the very start, so this is a starts-with check; the same
  // form is used further down.
  EXPECT_EQ(text({}, &left).rfind("Words left\n", 0), 0u) << "no heading of mixed-up pairs without any";
  // No entries and no list at all both give an empty text, without headings.
  EXPECT_EQ(text({}, &none), "");
  EXPECT_EQ(text({}, nullptr), "");
  // The word itself is in the word colour.
  EXPECT_NE(Screens::RoundMistakesText(mixed, nullptr, &sheet, &mine, engine::SystemLanguage::Korean, "M", "L", gold, red)
                .find(Screens::Colored("shop", red) + " \u2194 "),
            std::string::npos);
}

// ---- on the real game

namespace {

// Helpers for the tests on the running game. Tiles and known toggles are worked by pointer events
// at their place on the screen, so a tile or button that is covered or has moved away from where
// it is drawn would make the test fail.
class MistakesGame : public GameFixture {
 protected:
  // A finger at `at` (window pixels), down before one frame and up before the next.
  void TouchAt(engine::Vec2 at) {
    world->input().Feed({engine::InputEvent::Type::PointerDown, at});
    Frame();
    world->input().Feed({engine::InputEvent::Type::PointerUp, at});
    Frame();
  }
  // Tiles live in world space, so the point goes through the board's own touch camera to become
  // window pixels.
  void TouchTile(const BoardItemWord* tile) {
    const engine::Vec3 s = Board().TouchCamera()->WorldToScreenPoint(tile->transform().Position());
    TouchAt({s.x, s.y});
  }
  // Touches the middle of the object's rectangle as it is now. After a scroll or a change of
  // layout a frame has to run first, or the point is the old one.
  void PressObject(const engine::Component* c) {
    const engine::Rect r = c->GetComponent<engine::RectTransform>()->ScreenRect();
    TouchAt({r.x + r.w / 2, r.y + r.h / 2});
  }
  // The word tile of one word and the meaning tile of another, touched one after the other,
  // then a moment more than a slip of the finger takes.
  void MixUpTwoWords(std::string& word, std::string& otherText) {
    // Returns through its arguments because ASSERT_TRUE needs a void function. A failed ASSERT
    // here leaves only this helper, with both strings as the caller passed them.
    const BoardItemWord *a = nullptr, *b = nullptr;
    for (engine::Vec3Int c : Board().usedItemCoords)
      if (const BoardItemWord* t = Board().ItemAt(c); !a && t->isEnglishWord) a = t;
    // A second pass, since the meaning tile may come before the chosen word tile in the
    // coordinates. Its word has to differ from a's, or the two touches would be a right pair and
    // clear it.
    for (engine::Vec3Int c : Board().usedItemCoords)
      if (const BoardItemWord* t = Board().ItemAt(c); a && !b && !t->isEnglishWord && t->word != a->word) b = t;
    ASSERT_TRUE(a && b);
    // What the result screen should later show for this mistake: the word, an arrow, and the text
    // of the wrongly touched meaning tile.
    word = a->word, otherText = b->mean;
    TouchTile(a);
    TouchTile(b);
    Step(1.5f);
  }
  // Tests take this before a result screen appears and compare it afterwards, to tell whether the
  // mistakes list has pushed a button away.
  static float Y(const engine::Component* c) { return c->GetComponent<engine::RectTransform>()->anchoredPosition.y; }

  // Uses EXPECT because ASSERT cannot stand in a function that returns a value; a failure is
  // recorded and the test goes on. The extra half second gives the window time to settle before a
  // tab or row is pressed.
  Canvas_Review* OpenReview() {
    EXPECT_TRUE(PressWhenReady("Button_Review"));
    EXPECT_TRUE(RunUntil([] { return Canvas_Review::inst() && Canvas_Review::inst()->IsShow(); }, 2));
    Step(0.5f);
    return Canvas_Review::inst();
  }
  // Rows not needed by the current list stay in the vector with their object switched off, so
  // their old text has to be skipped. The words come out in row order.
  static std::vector<std::string> ShownWords(const Canvas_Review* review) {
    std::vector<std::string> out;
    for (const auto* row : review->canvas_ReviewPanelItems)
      if (row->gameObject()->activeSelf()) out.push_back(row->Text_Word->text);
    return out;
  }
  // Gives -1 when no visible row has the word. Callers turn the result into an index, so the word
  // has to be on the current page.
  static int RowOf(const Canvas_Review* review, const std::string& word) {
    for (size_t i = 0; i < review->canvas_ReviewPanelItems.size(); ++i)
      if (review->canvas_ReviewPanelItems[i]->gameObject()->activeSelf() && review->canvas_ReviewPanelItems[i]->Text_Word->text == word)
        return static_cast<int>(i);
    return -1;
  }
  // Presses a row's known toggle where the finger would (the row scrolled into view first).
  void PressKnown(Canvas_Review* review, int row) {
    // 1 is the top end of the scroll, which suits rows near the top of a page. The frame after it
    // lets the row's rectangle follow the scroll before PressObject reads it.
    review->ScrollRect_Panel->SetVerticalNormalizedPosition(1);
    Frame();
    PressObject(review->canvas_ReviewPanelItems[static_cast<size_t>(row)]->QorButton_Known);
  }
};

}  // namespace

TEST_F(MistakesGame, ALostRoundListsTheMixedUpPairAndTheWordsLeftWithTheirMeanings) {
  ASSERT_TRUE(StartRoundFromLobby());
  Canvas_Fail* fail = Canvas_Fail::inst();
  // Taken before the round, while the button is still where the scene puts it.
  const float restartAtRest = Y(fail->Button_ReStart);
  std::string word, otherText;
  MixUpTwoWords(word, otherText);
  // Moving the start back by the whole allowed time uses it up at once, so the round is lost
  // through the normal time check with the board still full.
  gm->sr->_startTime -= static_cast<float>(gm->sr->_allowTime);  // the time runs out
  ASSERT_TRUE(RunUntil([&] { return fail->IsShow(); }, 3));

  ASSERT_TRUE(fail->ScrollRect_Mistakes->gameObject()->activeInHierarchy());
  const std::string& list = fail->Text_Mistakes->text;
  // Checked on the tagged text, since the colour is part of the claim; the checks below use the
  // plain text.
  EXPECT_NE(list.find(Screens::Colored(word, QOR::Palette::C_NaverCharRed) + " \u2194 " + otherText), std::string::npos) << list;
  const std::string plain = Plain(list);
  EXPECT_EQ(plain.rfind(gm->GetText("Txid_Mis_Confused") + "\n", 0), 0u) << plain;
  EXPECT_NE(plain.find("\n" + gm->GetText("Txid_Mis_LeftWords") + "\n"), std::string::npos) << plain;
  // No pair was cleared, so every word of the round must be listed, with its meaning in the game's
  // language and spaced after commas.
  for (int i = 0; i < gm->sr->_testWord.totalwordCnt(); ++i) {
    const std::string w = gm->sr->_testWord._GetWordId(i);
    EXPECT_NE(plain.find("\n" + w + " : " + Screens::SpaceCommas(gm->sr->_testWord._GetWordMean(i, Game().lang))),
              std::string::npos) << w << " is left on the board with its meaning";
  }
  EXPECT_LT(Y(fail->Button_ReStart), restartAtRest) << "the buttons make room for the list";
  // The moved button still has to take a press where it now stands.
  EXPECT_TRUE(PressWhenReady("Button_ReStart"));
}

TEST_F(MistakesGame, AWonRoundListsOnlyItsMixedUpPairsAndACleanRoundNothing) {
  Canvas_Success* success = Canvas_Success::inst();
  const float continueAtRest = Y(success->Button_Continue);
  ASSERT_TRUE(StartRoundFromLobby());
  ASSERT_TRUE(ClearBoardByTouch());
  ASSERT_TRUE(RunUntil([&] { return success->IsShow(); }, 3));
  // The list object itself is switched off after a clean round, so neither its heading nor an
  // empty frame can show.
  EXPECT_FALSE(success->ScrollRect_Mistakes->gameObject()->activeSelf()) << "no empty heading";
  // Compared exactly: without a list the button must not move at all.
  EXPECT_EQ(Y(success->Button_Continue), continueAtRest);

  ASSERT_TRUE(PressWhenReady("Button_Continue"));
  // MixUpTwoWords picks from the tiles on the board, so the wait asks for a filled board as well
  // as for the round's flow.
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round && !Board().usedItemCoords.empty(); }));
  std::string word, otherText;
  MixUpTwoWords(word, otherText);
  // The mistake does not take the two words off the board; both are still cleared here, and the
  // round is won.
  ASSERT_TRUE(ClearBoardByTouch());
  ASSERT_TRUE(RunUntil([&] { return success->IsShow(); }, 3));
  ASSERT_TRUE(success->ScrollRect_Mistakes->gameObject()->activeSelf());
  const std::string plain = Plain(success->Text_Mistakes->text);
  // The whole text is compared, so a second heading or a repeated pair would fail here.
  EXPECT_EQ(plain, gm->GetText("Txid_Mis_Confused") + "\n" + word + " \u2194 " + otherText) << "no words left on a won board";
  EXPECT_LT(Y(success->Button_Continue), continueAtRest);
}

TEST_F(MistakesGame, ReviewTabsFilterTheHistoryAndAKnownMarkIsSavedAndCanBeUndone) {
  const int level = gm->playerInfo._wordLevel;
  const MyDicInfo* missed = Screens::DicRecord(level + 3);    // missed long ago
  const MyDicInfo* recent = Screens::DicRecord(level + 40);   // cleared today
  ASSERT_TRUE(missed && recent);
  WordRecord& m = gm->playerInfo.m_WordHistory.At(missed->id);
  // Twenty days puts the word outside the week but inside the list of all missed words. The other
  // word is recent and never missed, so each list shows exactly one of the two and a mixed-up
  // filter is seen at once.
  m.dealt = 4, m.cleared = 2, m.wrongPaired = 3, m.lastSeenDay = QOR::TodayNumber() - 20, m.confusedWith = "시계";
  WordRecord& r = gm->playerInfo.m_WordHistory.At(recent->id);
  r.dealt = 1, r.cleared = 1, r.lastSeenDay = QOR::TodayNumber();
  gm->SavePlayerData(gm->playerInfo);

  Canvas_Review* review = OpenReview();
  EXPECT_FALSE(review->QorButton_TabMyWords->gameObject()->activeSelf()) << "no words of the learner's own";
  ASSERT_TRUE(Press("QorButton_TabTotalX"));
  EXPECT_EQ(review->List(), L::TotalX);
  EXPECT_EQ(ShownWords(review), (std::vector<std::string>{missed->id}));
  EXPECT_EQ(Plain(review->Text_Title->text), gm->GetText("Txid_Mis_TitleMissed"));
  const Canvas_ReviewPanelItem* row = review->canvas_ReviewPanelItems[0];
  // The third figure is 3 wrong pairs + 0 time-outs.
  EXPECT_EQ(row->Text_Counts->text, Screens::FormatText(gm->GetText("Txid_Mis_Counts"), {"4", "2", "3"}) + " \u2194 시계");
  ASSERT_TRUE(Press("QorButton_TabDay7"));
  EXPECT_EQ(ShownWords(review), (std::vector<std::string>{recent->id}));

  // Search stays in the list when the word is in it, else shows it among all words.
  review->InputField_Find->SetText(recent->id);
  review->OnFind();
  EXPECT_EQ(review->List(), L::Day7);
  review->InputField_Find->SetText(missed->id);
  review->OnFind();
  EXPECT_EQ(review->List(), L::Total);
  // The page starts on the found word itself.
  EXPECT_EQ(review->pageStartItemIndex, missed->seqNum);

  // The search above left the review on the full list, so the missed words have to be chosen
  // again.
  ASSERT_TRUE(Press("QorButton_TabTotalX"));
  EXPECT_FALSE(review->canvas_ReviewPanelItems[0]->IsKnownShown());
  PressKnown(review, 0);
  EXPECT_TRUE(gm->playerInfo.m_WordHistory.IsKnown(missed->id));
  EXPECT_TRUE(review->canvas_ReviewPanelItems[0]->IsKnownShown());

  Reboot();  // the mark was saved with the record
  EXPECT_TRUE(gm->playerInfo.m_WordHistory.IsKnown(missed->id));
  // The reboot starts the game anew, so the screen is fetched again instead of using the old
  // pointer.
  review = OpenReview();
  ASSERT_TRUE(Press("QorButton_TabTotalX"));
  ASSERT_EQ(ShownWords(review), (std::vector<std::string>{missed->id}));
  EXPECT_TRUE(review->canvas_ReviewPanelItems[0]->IsKnownShown());
  PressKnown(review, 0);  // undone
  EXPECT_FALSE(review->canvas_ReviewPanelItems[0]->IsKnownShown());
  Reboot();
  EXPECT_FALSE(gm->playerInfo.m_WordHistory.IsKnown(missed->id));
  // Taking the mark away must keep the record: only the known flag goes, the history of misses
  // remains.
  EXPECT_EQ(gm->playerInfo.m_WordHistory.Find(missed->id)->wrongPaired, 3) << "the counts stay";

  // An empty list says so instead of showing rows.
  review = OpenReview();
  // Cleared while the review is open; pressing the tab builds the list again from the history as
  // it is now.
  gm->playerInfo.m_WordHistory.Clear();
  ASSERT_TRUE(Press("QorButton_TabTotalX"));
  EXPECT_TRUE(ShownWords(review).empty());
  EXPECT_TRUE(review->Text_Empty->gameObject()->activeSelf());
  EXPECT_EQ(review->Text_Empty->text, gm->GetText("Txid_Mis_EmptyMissed"));
  // This list holds the whole dictionary whatever the history, so it cannot be empty here.
  ASSERT_TRUE(Press("QorButton_TabTotal"));
  EXPECT_FALSE(review->Text_Empty->gameObject()->activeSelf());
  // Levels count from 1 and rows from 0, hence the minus one.
  EXPECT_EQ(review->pageStartItemIndex, level - 1) << "all words open on the player's page again";
}

TEST_F(MistakesGame, TheLearnersOwnWordsAreAListOfTheirOwnWithTheirHistory) {
  // One word to a line, with a tab before its meaning. The words are stored first and reach the
  // game through the reboot.
  StoreCustomWords(ParseCustomWords("kite\t연\nshop\t가게\n"));
  Reboot();
  // Set after the reboot, which loads the player's record again and would drop counts that were
  // never saved.
  gm->playerInfo.m_WordHistory.At("my:shop").dealt = 2;
  gm->playerInfo.m_WordHistory.At("my:shop").timedOut = 1;

  Canvas_Review* review = OpenReview();
  ASSERT_TRUE(review->QorButton_TabMyWords->gameObject()->activeSelf());
  ASSERT_TRUE(Press("QorButton_TabMyWords"));
  EXPECT_TRUE(review->IsMyWords());
  // kite has no history and is listed all the same, in the order of the stored text.
  EXPECT_EQ(ShownWords(review), (std::vector<std::string>{"kite", "shop"}));
  const int shop = RowOf(review, "shop");
  EXPECT_EQ(review->canvas_ReviewPanelItems[static_cast<size_t>(shop)]->Text_Counts->text,
            Screens::FormatText(gm->GetText("Txid_Mis_Counts"), {"2", "0", "1"}));
  // Without a round behind it the row shows no counts, not zeros.
  EXPECT_EQ(review->canvas_ReviewPanelItems[static_cast<size_t>(RowOf(review, "kite"))]->Text_Counts->text, "");
  PressKnown(review, shop);
  EXPECT_TRUE(gm->playerInfo.m_WordHistory.IsKnown("my:shop"));
  EXPECT_FALSE(gm->playerInfo.m_WordHistory.IsKnown("shop")) << "the dictionary's shop is another word";
  // The search box looks among the learner's words.
  review->InputField_Find->SetText("KITE");
  // "KITE" has no exact match, so the search without regard to case finds kite; the review stays
  // in the learner's list and marks the row.
  review->OnFind();
  EXPECT_TRUE(review->IsMyWords());
  EXPECT_EQ(review->canvas_ReviewPanelItems[static_cast<size_t>(RowOf(review, "kite"))]->IsHighlighted(), true);
}
