// The lobby's options window: music and effect volume with their percentages, save, notice,
// help, credits and quit (after a confirmation that saves the record first; the button is
// hidden where the program cannot quit). It pauses the game while open and gives the time
// scale it found back on every way out. It also carries two questions that the lobby's own
// buttons do not ask: a store rating and reading the player's word file, and the learning
// options: review by history, listening tiles and the round time (each button shows its value;
// a change is saved at once).
#pragma once
#include <cstdint>
#include <string>

#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "progress/player_info.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class UI_QorCustomAnimation;

class Canvas_Option : public QOR::CanvasWindow<Canvas_Option> {
 public:
  engine::Slider* Slider_Bgm = nullptr;
  engine::Text* Text_BgmMsg = nullptr;
  engine::Slider* Slider_Sfx = nullptr;
  engine::Text* Text_SfxMsg = nullptr;
  QOR::QorCustomButton* Button_Save = nullptr;
  QOR::QorCustomButton* Button_Quit = nullptr;
  QOR::QorCustomButton* Button_Credit = nullptr;
  QOR::QorCustomButton* Button_Notice = nullptr;
  QOR::QorCustomButton* Button_Help = nullptr;
  QOR::QorCustomButton* Button_Close = nullptr;
  QOR::QorCustomButton* Button_Rating = nullptr;     // the rating question
  QOR::QorCustomButton* Button_UserWords = nullptr;  // the word-file question
  QOR::QorCustomButton* Button_Reminders = nullptr;  // reminders on or off
  engine::Text* Text_Reminders = nullptr;            // its label: the current state
  QOR::QorCustomButton* Button_ReviewByHistory = nullptr;  // rounds bring back missed words: on or off
  engine::Text* Text_ReviewByHistory = nullptr;
  QOR::QorCustomButton* Button_ListeningTiles = nullptr;   // listening tiles on or off
  engine::Text* Text_ListeningTiles = nullptr;
  QOR::QorCustomButton* Button_RoundTime = nullptr;        // 188 s, 1.5x, 2x, untimed practice, in turn
  engine::Text* Text_RoundTime = nullptr;
  engine::InputField* InputField_Name = nullptr;     // the play services' profile name
  UI_QorCustomAnimation* ca = nullptr;               // open/close animation; may be absent
  float savedTimeScale = 1;                          // the time scale in force when it opened

  void Awake() override;
  void Show() override { Show(true); }
  // Opens (once): back key, sound, animation, pause, the stored volumes; Button_Save shows
  // when `isHomeButtonOn`.
  void Show(bool isHomeButtonOn);
  // Hides and, while this window holds the game paused, gives the saved time scale back (so
  // a window hidden by HideAll never leaves the game paused).
  void Hide() override;
  void OnClose();                        // Button_Close and the back key
  void OnSliderBgmValueChanged(float v);
  void OnSliderSfxValueChanged(float v);
  void OnSave();                         // "Txid_SaveData" for 2 s, then the whole record saved
  void OnNotice();                       // leaves at once for the notice
  void OnHelp();                         // leaves at once for the help page
  void OnCreadit();                      // closes and fades over to the credits
  void OnQuit();                         // asks; OK saves the record and quits
  void OnRating();                       // asks for a store rating
  void OnUserWords();                    // asks to read the word file from the download folder
  void OnReminders();                    // switches the reminders on or off
  // The learning options: each switches (or steps) the stored option, saves the record and
  // shows the new value.
  void OnReviewByHistory();
  void OnListeningTiles();
  void OnRoundTime();
  // The label of a learning option: its name, and its value on the next line.
  static std::string OptionLabel(const std::string& nameId, const std::string& value);
  static std::string RoundTimeValue(QOR::PlayerInfo::E_RoundTime kind);  // "188 s", "282 s (x1.5)", ...
  void OnRename(const std::string& name);  // renames the profile; a refused name is put back

  static void Describe(engine::TypeInfo<Canvas_Option>& t);

 private:
  QOR::Action CloseAction() { return QOR::Action::Bind(this, &Canvas_Option::OnClose); }
  void LeaveAtOnce();                    // off the back-key stack, time scale back, hidden
  void ShowLearningOptions();            // the three labels from the record
  bool paused_ = false;                  // this window set the time scale to 0 and has not put it back
};
