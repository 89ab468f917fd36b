// Connects the board to the game: fills the board's services with the game manager's save
// record and round record, speech, the online-match flag and texts, the confirmation window,
// and the star that flies from a removed pair to the play screen's score. The game manager
// calls it once it has its board (the board keeps no reference to the manager itself).
#pragma once

class GM;
class Molbane;

void ConnectBoardToGame(GM& gm, Molbane& board);
