// Connects the maze mode to the game: fills a maze run's services with texts, sounds and
// speech, the dictionary words its monsters carry (from the player's word on), the centre
// messages, the autoplay's event lines, and the end of the run. The game manager's maze
// routine (defined beside it) builds the run, waits for its end or the back key, shows the
// result and returns to the lobby.
#pragma once

class GM;
class MazeStage;

void ConnectMazeToGame(GM& gm, MazeStage& stage);
