// The command line of `molbane`.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
  bool headless = false;           // no window even when a display exists
  long long frames = -1;           // run this many frames, then exit
  std::optional<std::string> lang; // ko|en|ja|zh|es overrides the device language
  std::string dataDir;             // where the store lives
  std::string assets;              // the assets folder (else it is looked for; see Paths::LocateAssets)
  bool version = false;            // print the version and the assets folder in use, then exit
  std::string screenshot;          // write frame `frames` to this PNG and exit
  std::string sceneShot;           // open this screen or pop-up for the shot
  int windowWidth = 540, windowHeight = 960;
  int autoplayRounds = 0;          // > 0: the game plays itself this many rounds
  bool autoplayMaze = false;       // the game walks a maze run to its exit itself, then quits
  int autoplayStage = 0;           // > 0: the game plays and clears this stage itself, then quits
  bool match = false;              // with --autoplay: play one match against another instance
  bool myWords = false;            // with --autoplay: play rounds of the learner's own words
  std::string brokerHost;          // the match service's address (else the setting match.host)
  int brokerPort = 0;              // and port (0: the setting match.port)
  bool checkSheets = false;
  std::string writeSounds;         // write every sound clip as WAV into this folder
  std::string importWords;         // read this word file into the store and exit
  std::string dumpDrawList;        // write the last frame's draw list as text to this file
  bool memoryStore = false;        // keep progress in memory only (demos, tests)
  bool measure = false;            // print start-up, frame and memory figures of a headless round
  std::optional<int32_t> seed;     // seeds the global generator (else the system's entropy does)
  int level = 0;                   // > 0: a scene shot plays at this word level
  // Test switches of the game manager.
  bool gameTest = false, adTest = false, frameTest = false;
  std::optional<std::string> testLanguage;
};

// Fills `out`; on a bad argument writes a message to `error` and returns false.
bool ParseOptions(int argc, char** argv, AppOptions& out, std::string& error);
const char* UsageText();
