/*
 * Turns tile pairs into directions, and directions into opposites, grid steps and angles. Rows
 * grow downward, so Up is row -1. Mid means no movement: it reverses to itself and steps by (0,
 * 0).
 */
#include "maze/maze_tile.h"

// The tiles need not touch: from (2, 3) to (5, 1) the row test wins and gives Down.
E_MazeDir MazeDir::DirFromTile(const MazeTile& start, const MazeTile& next) {
  if (next.row > start.row) return E_MazeDir::Down;
  if (next.row < start.row) return E_MazeDir::Up;
  if (next.col > start.col) return E_MazeDir::Right;
  if (next.col < start.col) return E_MazeDir::Left;
  return E_MazeDir::Mid;
}

E_MazeDir MazeDir::DirReverse(E_MazeDir dir) {
  switch (dir) {
    case E_MazeDir::Up: return E_MazeDir::Down;
    case E_MazeDir::Down: return E_MazeDir::Up;
    case E_MazeDir::Left: return E_MazeDir::Right;
    case E_MazeDir::Right: return E_MazeDir::Left;
    default: return E_MazeDir::Mid;
  }
}

Coord MazeDir::DirToCoord(E_MazeDir dir) {
  switch (dir) {
    case E_MazeDir::Up: return {-1, 0};
    case E_MazeDir::Down: return {1, 0};
    case E_MazeDir::Left: return {0, -1};
    case E_MazeDir::Right: return {0, 1};
    default: return {0, 0};
  }
}

float MazeDir::DirToAngle(E_MazeDir dir) {
  switch (dir) {
    case E_MazeDir::Down: return 180;
    case E_MazeDir::Left: return 270;
    case E_MazeDir::Right: return 90;
    default: return 0;
  }
}
