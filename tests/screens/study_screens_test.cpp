// The word-study screens: the round's word list (a paused round that gets its clock back),
// the dictionary review's pages and search, and the word finder's label, search, reset and
// hold-to-repeat steps, on the real main scene; their text and page arithmetic as tables.
#include <string>
#include <vector>

#include "board/molbane.h"
#include "screens/center_messages.h"
#include "core/game_services.h"
#include "core/palette.h"
#include "engine/speech.h"
#include "engine/ui/rich_text.h"
#include "screens/canvas_find_word.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_new_study_word.h"
#include "screens/canvas_play.h"
#include "screens/canvas_review.h"
#include "screens/main_scene_fixture.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "screens/study_words.h"
#include "ui/floating_center_message.h"

namespace {

using engine::SystemLanguage;

// The English meaning is simply the id, so only the Korean meaning tells records apart from their
// words; callers pass the zero-based dictionary position as seq.
MyDicInfo Record(const std::string& id, const std::string& meanKorea, int seq) {
  MyDicInfo r;
  r.id = id;
  r.meanKorea = meanKorea;
  r.meanEnglish = id;
  r.seqNum = seq;
  return r;
}

// A dictionary of the given words (meanings "뜻 n"), with its id table as the sheet builds it.
struct SmallSheet {
  SheetMyDic sheet;
  explicit SmallSheet(const std::vector<std::string>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) sheet.arr.push_back(Record(ids[i], "뜻 " + std::to_string(i), static_cast<int>(i)));
    // dic holds pointers into arr, so it is filled only once arr has its final size; a later
    // push_back could move the records and leave the pointers dangling.
    for (const MyDicInfo& r : sheet.arr) sheet.dic.emplace(r.id, &r);
  }
};

TEST(StudyWords, RoundListNumbersEveryWordColoursTheFirstAndPutsEachMeaningPieceOnItsLine) {
  SmallSheet small({"shop", "river", "bear"});
  // Edits the record in place, which keeps the id table's pointer to it valid.
  small.sheet.arr[0].meanKorea = "가게, 상점,쇼핑하다";
  TestWord words(&small.sheet);
  // Not in dictionary order, so that the row number and the position in brackets can be told
  // apart: river is row 3 but position 1.
  words._wordsIndexs = {0, 2, 1};
  const engine::Color red = QOR::Palette::C_NaverCharRed, blue = QOR::Palette::C_NaverCharBlueLight;
  EXPECT_EQ(Screens::RoundWordListText(words, SystemLanguage::Korean, red, blue),
            "1. <color=#FC8888>shop</color> ( 0)\n"
            "     가게\n"
            "      상점\n"  // the blank after the comma stays at the start of its piece
            "     쇼핑하다\n"
            "\n"
            "2. <color=#" + Screens::HexRgb(blue) + ">bear</color> ( 2)\n"
            "     뜻 2\n"
            "\n"
            "3. <color=#" + Screens::HexRgb(blue) + ">river</color> ( 1)\n"
            "     뜻 1\n"
            "\n");
}

TEST(StudyWords, PagesStartAtMultiplesOfThePageSizeAndStopAtTheEnds) {
  struct Case {
    // target is any position on the page, not its first one; pages is a signed number of pages to
    // move, and size is the number of words.
    int target, pages, size, expectTarget, expectStart;
  } cases[] = {
      {24, 0, 25, 24, 20},       // level 25: the page of positions 20 to 29
      {24, +1, 25, 24, 20},      // the last page (20 to 24) stays
      {24, -1, 25, 14, 10},
      {4, -1, 25, 0, 0},         // the first page stays
      {0, +1, 1, 0, 0},          // a dictionary of one word
      {3000, +1, 3001, 3000, 3000},
      {2995, +1, 3001, 3000, 3000},
      {15, +1, 3001, 25, 20},
  };
  for (const Case& c : cases) {
    // A step moves the target by whole pages and cuts it to 0 .. size - 1: 2995 + 10 = 3005
    // becomes 3000, and 4 - 10 becomes 0. The page start is the result rounded down to a multiple
    // of 10, so 25 gives 20.
    const int target = Screens::StepPage(c.target, c.pages, 10, c.size);
    EXPECT_EQ(target, c.expectTarget) << c.target << " " << c.pages;
    EXPECT_EQ(Screens::PageStart(target, 10), c.expectStart) << c.target << " " << c.pages;
  }
}

// The second argument is the word count, so the last position is one less: 3001 words give 3000,
// and 150 of 3000 is 5%. A slider value between two positions is cut, 150.9 to 150. With one word
// the last position is 0, and the share must still come out as 0%.
TEST(StudyWords, FinderLabelShowsPositionLastPositionAndPercent) {
  EXPECT_EQ(Screens::FinderLabel(150, 3001), "150 / 3000 ( 5% )");
  EXPECT_EQ(Screens::FinderLabel(150.9f, 3001), "150 / 3000 ( 5% )");
  EXPECT_EQ(Screens::FinderLabel(0, 1), "0 / 0 ( 0% )");
  EXPECT_EQ(Screens::FinderLabel(3000, 3001), "3000 / 3000 ( 100% )");
  EXPECT_EQ(Screens::FinderLabel(1500, 3001), "1500 / 3000 ( 50% )");
}

TEST(StudyWords, SearchIgnoresCaseAndSurroundingBlanksAndFindsNothingForEmptyText) {
  SmallSheet small({"apple", "Monday", "may", "May", "ice cream"});
  // An exact spelling wins over one that differs in case: May gives 3 although may stands before
  // it, while MAY has no exact match and gives the first candidate, 2. Whole words are compared,
  // so appl finds nothing.
  struct Case {
    const char* typed;
    int expect;  // -1: not found
  } cases[] = {
      {"apple", 0}, {"APPLE", 0}, {"  Apple \t", 0}, {"monday", 1}, {"MONDAY", 1}, {"Monday", 1},
      {"may", 2},   {"May", 3},   {"MAY", 2},        {"ice cream", 4}, {" ICE CREAM ", 4},
      {"", -1},     {"   ", -1},  {"pear", -1},      {"appl", -1},     {"사과", -1},
  };
  for (const Case& c : cases) {
    const std::optional<int> found = Screens::FindWordPosition(small.sheet, c.typed);
    EXPECT_EQ(found.value_or(-1), c.expect) << "'" << c.typed << "'";
  }
}

TEST(StudyWords, FontShrinksUntilTheTextFitsAndNeverBelowTheFloor) {
  const std::string shortText = "가게";
  const std::string longText = "수많은 뜻이 있는 아주 긴 낱말, 그 뜻을 차례로, 하나하나 모두 적어 둔 줄, 끝";
  EXPECT_EQ(Screens::FitFontSize(shortText, 800, 70, 36, 22), 36);
  const float size = Screens::FitFontSize(longText, 800, 70, 36, 22);
  EXPECT_LT(size, 36);
  EXPECT_GE(size, 22);
  // A line takes 1.3 times the font size. At 22 that is 28.6, so two lines (57.2) fit the height
  // of 70 and three (85.8) do not.
  EXPECT_LE(Screens::EstimatedLines(longText, 800, size) * size * 1.3f, 70);
  // A height of 40 has room for one line at 22, so this text cannot fit, and the floor is returned
  // rather than a smaller size.
  EXPECT_EQ(Screens::FitFontSize(longText + longText + longText, 300, 40, 36, 22), 22);
}

// ---- on the real scene

class StudyScreens : public MainSceneTest {
 protected:
  // The one-word test points the dictionary at a sheet on its own stack, which is gone by now. The
  // shipped sheet is put back before the base class tears down the scene; gtest runs this after a
  // failed ASSERT too.
  void TearDown() override {
    Game().dictionary = GM::sheetMyDic;
    MainSceneTest::TearDown();
  }
  // The level is set before the review opens, because the opening page is chosen from it. Level 25
  // means the 25th word, position 24.
  Canvas_Review* OpenReview(int level) {
    gm->playerInfo._wordLevel = level;
    Canvas_Lobby::inst()->OnReview();
    Run(0.1f);
    return Canvas_Review::inst();
  }
  // Collects the numbers of the visible rows. Hidden rows are skipped, so a short last page gives
  // a shorter list.
  static std::vector<std::string> RowNumbers(const Canvas_Review* review) {
    std::vector<std::string> out;
    for (const auto* row : review->canvas_ReviewPanelItems)
      if (row->gameObject()->activeSelf()) {
        // The highlighted row wraps its text in colour tags; joining the parsed spans gives plain
        // text such as 25. apple, of which the part before the first dot is kept.
        std::string plain;
        for (const auto& span : engine::ParseColorTags(row->Text_Seq->text, {})) plain += span.text;
        out.push_back(plain.substr(0, plain.find('.')));
      }
    return out;
  }
  // Gives row indexes within the page, not dictionary positions. A hidden row does not count even
  // if it is still marked as highlighted.
  static std::vector<int> Highlighted(const Canvas_Review* review) {
    std::vector<int> out;
    for (size_t i = 0; i < review->canvas_ReviewPanelItems.size(); ++i)
      if (review->canvas_ReviewPanelItems[i]->IsHighlighted() && review->canvas_ReviewPanelItems[i]->gameObject()->activeSelf())
        out.push_back(static_cast<int>(i));
    return out;
  }
  void Type(engine::InputField* field, const std::string& text) {
    field->SetText(text);
  }
};

TEST_F(StudyScreens, ReviewOpensOnThePlayersPageWithTheirRowHighlightedAndPagesStopAtTheEnds) {
  Canvas_Review* review = OpenReview(25);
  ASSERT_TRUE(review->IsShow());
  EXPECT_FALSE(Canvas_Lobby::inst()->IsShow());
  ASSERT_EQ(review->PageSize(), 10);
  EXPECT_EQ(RowNumbers(review), (std::vector<std::string>{"21", "22", "23", "24", "25", "26", "27", "28", "29", "30"}));
  // Position 24 is row 24 % 10 = 4 of the page that starts at 20.
  EXPECT_EQ(Highlighted(review), (std::vector<int>{4}));
  const Canvas_ReviewPanelItem* own = review->canvas_ReviewPanelItems[4];
  const MyDicInfo* r = Screens::DicRecord(24);
  EXPECT_EQ(own->Text_Seq->text, Screens::Colored("25. " + r->id, QOR::Palette::C_NaverCharRed));
  EXPECT_EQ(own->Text_Word->text, r->id);
  EXPECT_EQ(own->Text_Mean->text, Screens::SpaceCommas(r->GetMean(Game().lang)));

  review->OnStartIndexRight();  // a page on: the own word is not on it, nothing is highlighted
  EXPECT_EQ(RowNumbers(review).front(), "31");
  EXPECT_TRUE(Highlighted(review).empty());
  // From 34 the target goes to 24, 14 and 4 and then stops at 0, so it is the fourth call that
  // tests the end.
  review->OnStartIndexLeft();
  review->OnStartIndexLeft();
  review->OnStartIndexLeft();
  review->OnStartIndexLeft();  // past the first page: it stays
  EXPECT_EQ(RowNumbers(review).front(), "1");
  EXPECT_EQ(review->pageStartItemIndex, 0);

  const int count = Screens::DicCount();
  // pageStartItemIndex may be any position on the page, so the last word selects the last page
  // without working out where that begins.
  review->pageStartItemIndex = count - 1;
  review->OnStartIndexRight();  // past the last page: it stays, short when the count is not a multiple of 10
  const std::vector<std::string> last = RowNumbers(review);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), std::to_string(count));
  // With 3001 words the last page has 3000 % 10 + 1 = 1 row, with 3000 words 2999 % 10 + 1 = 10; a
  // plain count % 10 would give 0 there.
  EXPECT_EQ(static_cast<int>(last.size()), (count - 1) % 10 + 1);

  BackKey();  // the back key closes the review and the lobby comes back
  Run(0.3f);
  EXPECT_FALSE(review->IsShow());
  EXPECT_TRUE(Canvas_Lobby::inst()->IsShow());
  EXPECT_EQ(QOR::QorEscControl::_Count(), 0);
}

TEST_F(StudyScreens, ReviewSearchJumpsToTheWordInAnyCaseAndKeepsThePageWhenNothingIsFound) {
  Canvas_Review* review = OpenReview(25);
  ASSERT_TRUE(review->InputField_Find->isFocused());  // typing goes to the search box at once
  const MyDicInfo* target = Screens::DicRecord(123);
  std::string upper = target->id;
  // toupper is undefined for negative char values, hence the step through unsigned char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Type(review->InputField_Find, "  " + upper + " ");
  review->OnFind();
  EXPECT_EQ(review->pageStartItemIndex, target->seqNum);
  // Integer division finds the page: seqNum 123 gives 123 / 10 * 10 + 1 = 121 as the first number,
  // and row 123 % 10 = 3 is highlighted.
  EXPECT_EQ(RowNumbers(review).front(), std::to_string(target->seqNum / 10 * 10 + 1));
  EXPECT_EQ(Highlighted(review), (std::vector<int>{target->seqNum % 10}));

  const std::string notFound = gm->GetText("Txid_NoFindText");
  for (const char* typed : {"", "   ", "zzqqxx"}) {
    Type(review->InputField_Find, typed);
    review->OnFind();
    EXPECT_EQ(review->pageStartItemIndex, target->seqNum) << typed;
  }
  // No frames run between the three searches, so the earlier messages are still up and each failed
  // search adds one.
  EXPECT_EQ(CenterMessagesWith(notFound), 3);

  // Enter in the box is the find button.
  Type(review->InputField_Find, Screens::DicRecord(40)->id);
  // The newline arrives as text input, so the field has to be active to take it, and frames have
  // to run before the result is checked.
  review->InputField_Find->ActivateInputField();
  engine::InputEvent enter;
  enter.type = engine::InputEvent::Type::TextInput;
  enter.text = "\n";
  world.input().Feed(enter);
  Run(0.05f);
  EXPECT_EQ(review->pageStartItemIndex, 40);
}

TEST_F(StudyScreens, ReviewAndFinderWorkWithADictionaryOfOneWord) {
  SmallSheet one({"apple"});
  // Swapped before either screen opens, so that both are filled from the single record.
  Game().dictionary = &one.sheet;
  Canvas_Review* review = OpenReview(1);
  EXPECT_EQ(RowNumbers(review), (std::vector<std::string>{"1"}));
  review->OnStartIndexRight();
  review->OnStartIndexLeft();
  EXPECT_EQ(RowNumbers(review), (std::vector<std::string>{"1"}));
  review->OnClose();
  Run(0.3f);

  Canvas_FindWord* finder = Canvas_FindWord::inst();
  finder->Show();
  EXPECT_EQ(finder->Text_TotalScore->text, "0 / 0 ( 0% )");  // the next word would lie past the end
  EXPECT_EQ(finder->InputField_Word->text(), "apple");
  // A press steps at once, but 0 is the only position, so the value has to stay there.
  finder->OnGotoRightDown();
  finder->OnGotoRightUp();
  EXPECT_EQ(finder->Slider_ScoreRate->value(), 0);
}

TEST_F(StudyScreens, FinderOpensOnTheNextWordAndFindsResetsAndSpeaksWhatTheFieldHolds) {
  gm->playerInfo._wordLevel = 150;
  Canvas_Lobby::inst()->OnFindWord();
  Canvas_FindWord* finder = Canvas_FindWord::inst();
  ASSERT_TRUE(finder->IsShow());
  EXPECT_TRUE(Canvas_Lobby::inst()->IsShow());  // the lobby stays underneath
  const int count = Screens::DicCount();
  // The finder takes the level itself as its position: level 150 opens on the 151st word, one
  // after the word the review would highlight.
  EXPECT_EQ(finder->Text_TotalScore->text, Screens::FinderLabel(150, count));
  EXPECT_EQ(finder->InputField_Word->text(), Screens::DicRecord(150)->id);
  EXPECT_FLOAT_EQ(finder->Image_FillBase->fillAmount, 150.0f / static_cast<float>(count - 1));

  const MyDicInfo* target = Screens::DicRecord(321);
  std::string upper = target->id;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Type(finder->InputField_Word, upper);
  finder->OnFind();
  EXPECT_EQ(finder->Slider_ScoreRate->value(), 321);
  EXPECT_EQ(finder->InputField_Word->text(), target->id);  // the field shows the stored word
  EXPECT_EQ(finder->Text_TotalScore->text, Screens::FinderLabel(321, count));

  // A failed search leaves the slider and the typed text alone; the message appears in place of
  // the meaning.
  Type(finder->InputField_Word, "notaword");
  finder->OnFind();
  EXPECT_EQ(finder->Slider_ScoreRate->value(), 321);
  EXPECT_EQ(finder->Text_CurMean->text, gm->GetText("Txid_NoFindText"));
  EXPECT_EQ(finder->InputField_Word->text(), "notaword");
  finder->OnSound();  // also a word that is not in the dictionary is spoken
  EXPECT_EQ(engine::Speech::LastSpoken(), "notaword");

  // Reset goes back to the player's level, not to position 0.
  finder->OnReset();
  EXPECT_EQ(finder->Slider_ScoreRate->value(), 150);
  EXPECT_EQ(finder->InputField_Word->text(), Screens::DicRecord(150)->id);

  BackKey();
  EXPECT_FALSE(finder->IsShow());
  EXPECT_TRUE(Canvas_Lobby::inst()->IsShow());
  EXPECT_EQ(QOR::QorEscControl::_Count(), 0);
}

TEST_F(StudyScreens, FinderAtTheLastLevelShowsTheLastWord) {
  const int count = Screens::DicCount();
  gm->playerInfo._wordLevel = count;
  Canvas_FindWord* finder = Canvas_FindWord::inst();
  finder->Show();
  // Level count would be position count, one past the end, so the label and the field stop at
  // count - 1.
  EXPECT_EQ(finder->Text_TotalScore->text, Screens::FinderLabel(static_cast<float>(count - 1), count));
  EXPECT_EQ(finder->InputField_Word->text(), Screens::DicRecord(count - 1)->id);
  // The bar uses the level uncut: 3001 words give 3001 / 3000, slightly over 1.
  EXPECT_FLOAT_EQ(finder->Image_FillBase->fillAmount, static_cast<float>(count) / static_cast<float>(count - 1));
}

TEST_F(StudyScreens, HeldStepButtonsRepeatAfterThreeTenthsThenEveryFifteenHundredthsAndTurnAround) {
  gm->playerInfo._wordLevel = 500;
  Canvas_FindWord* finder = Canvas_FindWord::inst();
  finder->Show();
  const float start = finder->Slider_ScoreRate->value();
  // Time in real seconds after the press -> steps taken, for both directions.
  struct Sample {
    // The press itself is step 1; repeats are due at 0.30, 0.45, 0.60 and 0.75. The samples keep
    // clear of those moments, so 0.44 still shows 2 steps and 0.47 shows 3.
    float at;
    int steps;
  } samples[] = {{0.0f, 1}, {0.25f, 1}, {0.32f, 2}, {0.44f, 2}, {0.47f, 3}, {0.62f, 4}, {0.77f, 5}};
  for (int direction : {-1, +1}) {
    // Both directions start from the same value, far enough from position 0 that no step down is
    // cut.
    finder->Slider_ScoreRate->SetValue(start);
    if (direction < 0) finder->OnGotoLeftDown();
    else finder->OnGotoRightDown();
    float t = 0;
    for (const Sample& s : samples) {
      // Half a step of slack absorbs the rounding that builds up in t; without it a t just below
      // the sample time would cost one frame too many.
      while (t + 0.005f < s.at) {
        world.Step(0.01f);
        t += 0.01f;
      }
      EXPECT_EQ(finder->Slider_ScoreRate->value(), start + direction * s.steps) << "direction " << direction << " at " << s.at;
    }
    if (direction < 0) finder->OnGotoLeftUp();
    else finder->OnGotoRightUp();
    const float released = finder->Slider_ScoreRate->value();
    Run(1);
    EXPECT_EQ(finder->Slider_ScoreRate->value(), released);  // releasing stops the repeat at once
  }

  // Pressing the other button while one is held turns the direction at once.
  finder->Slider_ScoreRate->SetValue(start);
  // The left button is not released in this part; the right press alone has to take over.
  finder->OnGotoLeftDown();
  Run(0.5f);
  const float held = finder->Slider_ScoreRate->value();
  finder->OnGotoRightDown();
  EXPECT_EQ(finder->Slider_ScoreRate->value(), held + 1);
  // The new press starts the delay again: nothing more after 0.2 s, and the second step by 0.35 s,
  // once the 0.3 s wait is over.
  Run(0.2f);
  EXPECT_EQ(finder->Slider_ScoreRate->value(), held + 1);
  Run(0.15f);
  EXPECT_EQ(finder->Slider_ScoreRate->value(), held + 2);
  finder->OnGotoRightUp();
  EXPECT_EQ(finder->InputField_Word->text(), Screens::DicRecord(static_cast<int>(held + 2))->id);
}

TEST_F(StudyScreens, RoundWordListPausesTheRoundAndGivesItsClockBackUnchanged) {
  ASSERT_TRUE(StartRound());
  ASSERT_TRUE(RunUntil([] { return GM::state & QOR::PlayModeRun; }));
  // Uses up some of the round's time before the pause.
  Run(2);
  Canvas_Play* play = Canvas_Play::inst();
  Canvas_NewStudyWord* list = Canvas_NewStudyWord::inst();
  play->OnWordReview();
  ASSERT_TRUE(list->IsShow());
  EXPECT_EQ(world.timeScale, 0);
  EXPECT_FALSE(play->canvas->enabled());
  // The board is hidden by scaling it to 0, so its scale has to be 1 again after closing.
  EXPECT_EQ(Molbane::inst()->gameObject()->transform.localScale.x, 0);
  EXPECT_EQ(list->Text_Title->text, gm->GetText("Txid_WordReviewTitle"));
  const TestWord& words = gm->sr->_testWord;
  ASSERT_EQ(words.totalwordCnt(), 9);
  const std::string& text = list->Text_Words->text;
  for (int i = 0; i < 9; ++i) EXPECT_NE(text.find(std::to_string(i + 1) + ". <color=#"), std::string::npos) << i;
  // rfind from position 0 can match only at the very start, which makes this a starts-with test.
  EXPECT_EQ(text.rfind("1. <color=#FC8888>" + words._GetWordId(0) + "</color>", 0), 0u);
  // The first tag's colour takes up characters 11 to 16, so a search from 20 skips it and sees
  // just the later words.
  EXPECT_EQ(text.find("FC8888", 20), std::string::npos);  // only the round's new word is red

  const float remain = gm->sr->remainTime();
  const std::string shown = play->Text_RemainTime->text;
  // Five seconds of frames at time scale 0 must cost the round nothing.
  Run(5);
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);
  BackKey();  // closes the list, not the round
  // The time scale returns with the key press itself, before the list has finished closing; that
  // is why 0.3 s later the clock is down by about 0.3.
  EXPECT_EQ(world.timeScale, 1);
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);
  Run(0.3f);
  EXPECT_FALSE(list->IsShow());
  EXPECT_TRUE(play->IsShow());
  EXPECT_TRUE(play->canvas->enabled());
  EXPECT_EQ(Molbane::inst()->gameObject()->transform.localScale.x, 1);
  EXPECT_EQ(play->Text_RemainTime->text, shown);
  EXPECT_NEAR(gm->sr->remainTime(), remain - 0.3f, 0.05f);  // and the clock runs again
  EXPECT_FALSE(Canvas_Option_Play::inst()->IsShow());
}

TEST_F(StudyScreens, TheLobbyAndPlayButtonsOpenTheScreensInsteadOfComingSoon) {
  // Clicks through the buttons' own handlers, so a button wired to something else fails here even
  // if the screen itself works.
  Canvas_Lobby::inst()->Button_Review->OnPointClick();
  EXPECT_TRUE(Canvas_Review::inst()->IsShow());
  Canvas_Review::inst()->OnClose();
  Run(0.3f);
  Canvas_Lobby::inst()->Button_FindWord->OnPointClick();
  EXPECT_TRUE(Canvas_FindWord::inst()->IsShow());
  Canvas_FindWord::inst()->ON_Back();
  ASSERT_TRUE(StartRound());
  Canvas_Play::inst()->Button_WordReview->OnPointClick();
  EXPECT_TRUE(Canvas_NewStudyWord::inst()->IsShow());
  EXPECT_EQ(CenterMessagesWith(gm->GetText("Txid_Ui_ComingSoon")), 0);
}

}  // namespace
