// Every text id the code looks up in the text sheet, in one place: the sheet checker verifies
// that the shipped text sheet holds each of them, and a test verifies that every text id
// written in the sources is listed here. Add an id here when code starts using it.
#pragma once
#include <string_view>

namespace TextIds {

inline constexpr std::string_view kUsedTextIds[] = {
    // Shared buttons and answers.
    "Txid_Ok", "Txid_Cancel", "Txid_Good", "Txid_NoThanks",
    // The board's "no path" cue.
    "Txid_NoPath",
    // Lookups that find nothing; also the text of any id the sheet lacks.
    "Txid_NoFindText",
    // Round and result screens.
    "Txid_WordReviewTitle", "Txid_SuccessExplain", "Txid_FailExplain2", "Txid_ShareWithFriendPointMsg",
    "Txid_QuestionRewardApple",
    // Options, lobby and notices.
    "Txid_SaveData", "Txid_CannotSaveData", "Txid_QuitButton", "Txid_QuitButtonConfirm", "Txid_RateButton",
    "Txid_RateButtonConfirm",
    "Txid_Notice", "Txid_NoticeContent", "Txid_ConnectionToServer", "Txid_UserWordsReadInfo", "Txid_OpenSkin",
    // First-run level choice: confirmation per starting level.
    "Txid_InitWordLevel1", "Txid_InitWordLevel2", "Txid_InitWordLevel3", "Txid_InitWordLevel4",
    // Matches.
    "Txid_PvpRefuse", "Txid_PvpWaiting", "Txid_PvpNotReachable", "Txid_PvpWin", "Txid_PvpLose", "Txid_PvpDraw",
    "Txid_PvpReadyTitle", "Txid_PvpReady", "Txid_Ui_Match",
    // Board notices and rewards.
    "Textid_Notice_AutoReAssignment", "Texid_Notice_NoMoreMatch", "Texid_NotReadyToRewardVideo",
    "Texid_NotRecoverFromAD",
    // Labels of the screens' own widgets.
    "Txid_Ui_Play", "Txid_Ui_Continue", "Txid_Ui_Restart", "Txid_Ui_Home", "Txid_Ui_Hint", "Txid_Ui_Options",
    "Txid_Ui_Review", "Txid_Ui_Finder", "Txid_Ui_Help", "Txid_Ui_Credits", "Txid_Ui_Leaderboard",
    "Txid_Ui_Share", "Txid_Ui_Rate", "Txid_Ui_Save", "Txid_Ui_Resume", "Txid_Ui_Quit", "Txid_Ui_Close",
    "Txid_Ui_Back", "Txid_Ui_NextPage", "Txid_Ui_PrevPage", "Txid_Ui_Bgm", "Txid_Ui_Sfx", "Txid_Ui_Notice",
    "Txid_Ui_Search", "Txid_Ui_Speak", "Txid_Ui_FinderHint", "Txid_Ui_WordLevel", "Txid_Ui_Score",
    "Txid_Ui_Time", "Txid_Ui_Apple", "Txid_Ui_CurrentWord", "Txid_Ui_WatchVideo", "Txid_Ui_ReviewTitle",
    "Txid_Ui_OptionsTitle", "Txid_Ui_PauseTitle", "Txid_Ui_SuccessTitle", "Txid_Ui_FailTitle",
    "Txid_Ui_TouchToStart", "Txid_Ui_InitTitle", "Txid_Ui_InitChoice1", "Txid_Ui_InitChoice2",
    "Txid_Ui_InitChoice3", "Txid_Ui_InitChoice4", "Txid_Ui_Select", "Txid_Ui_StageSelect",
    "Txid_Ui_HundredWords", "Txid_Ui_MatchWaiting", "Txid_Ui_Ready", "Txid_Ui_Send", "Txid_Ui_HelpTitle",
    "Txid_Ui_HelpBody", "Txid_Ui_CreditsTitle", "Txid_Ui_Credit1", "Txid_Ui_Credit2", "Txid_Ui_Credit3",
    "Txid_Ui_Credit4", "Txid_Ui_Credit5", "Txid_Ui_Credit6", "Txid_Ui_Credit7", "Txid_Ui_Credit8",
    // house adverts and start-up faults
    "Txid_Ui_AdBanner", "Txid_Ui_AdTitle", "Txid_Ui_AdBody", "Txid_Ui_AdRewardCountdown", "Txid_Ui_AdRewardDone", "Txid_Ui_WordDataError",
    // screens of the game loop
    "Txid_Ui_ComingSoon", "Txid_Ui_LobbyTagline",
    // the word finder
    "Txid_Ui_BackToMyWord",
    // sharing, screenshots and the word file on the desktop
    "Txid_Ui_ShareCopied", "Txid_Ui_ScreenshotSaved", "Txid_Ui_ScreenshotFailed", "Txid_Ui_UserWords",
    "Txid_Ui_WordFileRead", "Txid_Ui_WordFileBusy", "Txid_Ui_WordFileMissing", "Txid_Ui_WordFileFolder",
    "Txid_Ui_WordFileUnreadable", "Txid_Ui_WordFileTooLarge", "Txid_Ui_WordFileEmpty", "Txid_Ui_WordFileBinary",
    "Txid_Ui_WordFileNotUtf8", "Txid_Ui_WordFileLongLine", "Txid_Ui_WordFileNoWords",
    // the maze mode
    "Txid_Ui_Maze", "Txid_Ui_MazeHelp", "Txid_Ui_MazeCleared", "Txid_Ui_MazeLost", "Txid_Ui_MazeQuiz",
    // the ranking
    "Txid_Ui_RankByScore", "Txid_Ui_RankByLevel", "Txid_Ui_RankNumber", "Txid_Ui_RankName", "Txid_Ui_RankEmpty",
    "Txid_Ui_RankSignedOut",
    // reminders and the profile name in the options
    "Txid_Ui_RemindersOn", "Txid_Ui_RemindersOff", "Txid_Ui_NameRefused",
    // the learning options, untimed practice and the first run's review question
    "Txid_LearnOpt_Review", "Txid_LearnOpt_Listening", "Txid_LearnOpt_RoundTime", "Txid_LearnOpt_On",
    "Txid_LearnOpt_Off", "Txid_LearnOpt_Seconds", "Txid_LearnOpt_Untimed", "Txid_LearnOpt_Practice",
    "Txid_LearnOpt_PracticeExplain", "Txid_LearnOpt_OfferCaption", "Txid_LearnOpt_OfferContent",
    "Txid_LearnOpt_OfferYes", "Txid_LearnOpt_OfferNo",
    // rounds of the learner's own words: the lobby's button, too few words
    "Txid_Rounds_MyWords", "Txid_Rounds_MyWordsTooFew", "Txid_Rounds_MyWordsSuccess",
    // the hundred-word stages
    "Txid_Ui_Stage", "Txid_Ui_StageLocked", "Txid_Ui_StageCleared", "Txid_Ui_StageFailed", "Txid_Ui_StageBroken",
    // mistakes on the result screens; the review's lists, row counts and known toggle
    "Txid_Mis_Confused", "Txid_Mis_LeftWords", "Txid_Mis_TabAll", "Txid_Mis_TabWeek", "Txid_Mis_TabMissed",
    "Txid_Mis_TabMyWords", "Txid_Mis_TitleWeek", "Txid_Mis_TitleMissed", "Txid_Mis_TitleMyWords", "Txid_Mis_Counts",
    "Txid_Mis_Known", "Txid_Mis_Empty", "Txid_Mis_EmptyWeek", "Txid_Mis_EmptyMissed",
};

// Texts used as formats, with the placeholders every language must keep.
struct TextFormat {
  std::string_view id;
  int arguments;  // placeholders {0} .. {arguments - 1}
};
inline constexpr TextFormat kTextFormats[] = {
    {"Txid_ShareWithFriendPointMsg", 2},
    {"Txid_SuccessExplain", 1},
    {"Txid_LearnOpt_Seconds", 1},
    {"Txid_Ui_AdRewardCountdown", 1},
    {"Txid_Ui_ScreenshotSaved", 1},
    {"Txid_Ui_ScreenshotFailed", 1},
    {"Txid_Ui_WordFileRead", 1},
    {"Txid_Ui_StageCleared", 3},
    {"Txid_Ui_StageFailed", 1},
    {"Txid_Ui_StageBroken", 1},
    {"Txid_Ui_WordFileMissing", 1},
    {"Txid_Ui_WordFileFolder", 1},
    {"Txid_Ui_WordFileUnreadable", 1},
    {"Txid_Ui_WordFileTooLarge", 1},
    {"Txid_Ui_WordFileNotUtf8", 1},
    {"Txid_Ui_MazeCleared", 3},
    {"Txid_Ui_MazeLost", 3},
    {"Txid_Ui_MazeQuiz", 1},
    {"Txid_Ui_WordFileLongLine", 1},
    {"Txid_Mis_Counts", 3},
};

}  // namespace TextIds
