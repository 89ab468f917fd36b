#include "screens/canvas_find_word.h"

#include "core/game_services.h"
#include "core/sm.h"
#include "data/sheets.h"
#include "engine/world.h"
#include "engine/speech.h"
#include "progress/player_info.h"
#include "screens/canvas_lobby.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "screens/study_words.h"
#include "ui/qor_esc_control.h"

using namespace Screens;

void Canvas_FindWord::Describe(engine::TypeInfo<Canvas_FindWord>& t) {
  t.Ref("Button_Back", &Canvas_FindWord::Button_Back)
      .Ref("InputField_Word", &Canvas_FindWord::InputField_Word)
      .Ref("QorButton_Sound", &Canvas_FindWord::QorButton_Sound)
      .Ref("QorButton_Find", &Canvas_FindWord::QorButton_Find)
      .Ref("QorButton_Reset", &Canvas_FindWord::QorButton_Reset)
      .Ref("Slider_ScoreRate", &Canvas_FindWord::Slider_ScoreRate)
      .Ref("Text_TotalScore", &Canvas_FindWord::Text_TotalScore)
      .Ref("Text_CurMean", &Canvas_FindWord::Text_CurMean)
      .Ref("Image_FillBase", &Canvas_FindWord::Image_FillBase)
      .Ref("QorButton_GoToLeft", &Canvas_FindWord::QorButton_GoToLeft)
      .Ref("QorButton_GoToRight", &Canvas_FindWord::QorButton_GoToRight);
}

void Canvas_FindWord::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Back) Button_Back->OnPointClick = [this] { ON_Back(); };
  if (QorButton_Sound) QorButton_Sound->OnPointClick = [this] { OnSound(); };
  if (QorButton_Find) QorButton_Find->OnPointClick = [this] { OnFind(); };
  if (QorButton_Reset) QorButton_Reset->OnPointClick = [this] { OnReset(); };
  if (QorButton_GoToLeft) {
    QorButton_GoToLeft->OnPointDown = [this] { OnGotoLeftDown(); };
    QorButton_GoToLeft->OnPointUp = [this] { OnGotoLeftUp(); };
  }
  if (QorButton_GoToRight) {
    QorButton_GoToRight->OnPointDown = [this] { OnGotoRightDown(); };
    QorButton_GoToRight->OnPointUp = [this] { OnGotoRightUp(); };
  }
  if (Slider_ScoreRate) Slider_ScoreRate->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
  if (InputField_Word) InputField_Word->onSubmit.AddListener([this](const std::string&) { OnFind(); });
}

void Canvas_FindWord::Show() {
  if (IsShow()) return;
  CanvasWindow::Show();
  QOR::QorEscControl::_Add(EscAction());
  const int count = DicCount();
  const int level = Game().player ? Game().player->_wordLevel : 1;
  float v = static_cast<float>(level);
  if (Slider_ScoreRate) {
    Slider_ScoreRate->maxValue = static_cast<float>(count > 0 ? count - 1 : 0);
    Slider_ScoreRate->SetValue(v);
    // At the last level the next word lies past the end: the finder shows the last word.
    v = Slider_ScoreRate->value();
  }
  OnSliderValueChanged(v);
  if (Image_FillBase)
    Image_FillBase->fillAmount = count > 1 ? static_cast<float>(level) / static_cast<float>(count - 1) : 1.0f;
  if (InputField_Word) {
    InputField_Word->ActivateInputField();
    InputField_Word->SelectAll();  // typing replaces the shown word
  }
}

void Canvas_FindWord::Hide() {
  StopStepping();
  if (InputField_Word) InputField_Word->DeactivateInputField();
  CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(EscAction());
}

void Canvas_FindWord::ON_Back() {
  Hide();
  if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->Show();
}

void Canvas_FindWord::ON_BackByEsc() {
  if (SM::inst()) SM::inst()->PlaySfxRandomPitch(SM::inst()->ac_ButtonClick);
  ON_Back();
}

void Canvas_FindWord::OnSliderValueChanged(float v) {
  if (Text_TotalScore) Text_TotalScore->text = FinderLabel(v, DicCount());
  if (Slider_ScoreRate) Slider_ScoreRate->SetValueWithoutNotify(v);
  UpdateCurrentWord(v);
}

void Canvas_FindWord::UpdateCurrentWord(float v) {
  const MyDicInfo* r = DicRecord(static_cast<int>(v));
  if (!r) return;
  if (InputField_Word) {
    InputField_Word->SetText(r->id);
    if (InputField_Word->isFocused()) InputField_Word->SelectAll();
  }
  ShowMean(SpaceCommas(r->GetMean(Game().lang)));
  PrepareSpeech();
}

void Canvas_FindWord::OnSound() {
  if (!InputField_Word || InputField_Word->text().empty()) return;
  if (Game().speak) Game().speak(InputField_Word->text());
  else engine::Speech::Speak(InputField_Word->text(), "en");
}

void Canvas_FindWord::OnFind() {
  const SheetMyDic* sheet = Game().dictionary;
  const std::optional<int> found = sheet && InputField_Word ? FindWordPosition(*sheet, InputField_Word->text()) : std::nullopt;
  if (!found) {
    ShowMean(Text("Txid_NoFindText"));
    CenterMessage(Text("Txid_NoFindText"), 2);
    return;
  }
  if (const MyDicInfo* r = DicRecord(*found)) ShowMean(SpaceCommas(r->GetMean(Game().lang)));
  OnSliderValueChanged(static_cast<float>(*found));
}

void Canvas_FindWord::OnReset() {
  if (Slider_ScoreRate && Game().player) Slider_ScoreRate->SetValue(static_cast<float>(Game().player->_wordLevel));
}

// Each press or release ends the repeat that runs, so one runs at most and a release always
// stops it; pressing the other button while one is held turns the direction.
void Canvas_FindWord::OnGotoLeftDown() {
  StopStepping();
  stepping_ = StartCoroutine(Step(-1));
}
void Canvas_FindWord::OnGotoLeftUp() { StopStepping(); }
void Canvas_FindWord::OnGotoRightDown() {
  StopStepping();
  stepping_ = StartCoroutine(Step(+1));
}
void Canvas_FindWord::OnGotoRightUp() { StopStepping(); }

void Canvas_FindWord::StopStepping() { stepping_.Stop(); }

// The repeats keep to their times from the press (0.3 s, 0.45 s, 0.6 s, ...), so a frame that
// comes late does not push every later step back.
engine::Routine Canvas_FindWord::Step(int direction) {
  if (!Slider_ScoreRate) co_return;
  const auto now = [] { return engine::World::Current().realtime(); };
  double due = now() + kFirstRepeat;
  while (true) {
    Slider_ScoreRate->SetValue(Slider_ScoreRate->value() + static_cast<float>(direction));
    co_await engine::WaitUntil([&] { return now() >= due - 1e-6; });
    due += kRepeat;
  }
}

// The shown word is made ready to speak, so that the speech button answers at once.
void Canvas_FindWord::PrepareSpeech() {
  if (InputField_Word && !InputField_Word->text().empty()) engine::Speech::Prepare({InputField_Word->text()}, "en");
}

// Typing goes to the search box for as long as the window is open: a press on a button or on
// the page takes the selection for a moment, and the box takes it back with its text selected,
// so that the next word typed replaces the last.
void Canvas_FindWord::LateUpdate() {
  if (InputField_Word && IsShow() && m_CanInput() && !InputField_Word->isFocused() && InputField_Word->IsInteractable()) {
    InputField_Word->ActivateInputField();
    InputField_Word->SelectAll();
  }
}

// A long meaning is set smaller until it fits the card.
void Canvas_FindWord::ShowMean(const std::string& mean) {
  if (!Text_CurMean) return;
  if (meanMaxSize_ <= 0) meanMaxSize_ = Text_CurMean->fontSize;
  Text_CurMean->text = mean;
  if (auto* rt = Text_CurMean->GetComponent<engine::RectTransform>()) {
    const engine::Vec2 size = rt->RectSize();
    Text_CurMean->fontSize = FitFontSize(mean, size.x, size.y, meanMaxSize_, 28);
  }
}
