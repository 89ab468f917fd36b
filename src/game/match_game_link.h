// Connects a one-to-one match to the game. The game manager's match routine (defined beside
// it) runs the match session (services/match_session.h) once a frame: the queue while the
// lobby stays shown, the ready check, the round on the dealt seed and words with the match
// panel of the play screen, and the result, stored in the player's match record. Leaving the
// started round (home, quit, a lost connection) is a loss; the other player then wins.
#pragma once
#include <string>

namespace QOR {
class MatchSession;
}

// The client id the room service knows this player by: the setting "match.user" (which the
// broker's password file holds), else a random one for an open broker.
std::string MatchClientId();
// The running match session, or null (the ready check and the chat talk to it).
QOR::MatchSession* CurrentMatch();
