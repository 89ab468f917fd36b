// A rectangular grid on its object: cells of `cellSize` separated by `cellGap`, cell (0, 0)
// with its lower-left corner at the object's position, column index x along world x and row
// index y along world y. The grid is axis-aligned (the object's rotation is not applied); the
// object's scale is. Cell z is a layer: its world z is z x (depth + gap), with no half offset.
#pragma once
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Grid : public Component {
 public:
  Vec3 cellSize{1, 1, 1};
  Vec3 cellGap{0, 0, 0};

  Vec3 CellToLocal(Vec3Int cell) const;          // lower-left corner, relative to the object
  Vec3 CellToWorld(Vec3Int cell) const;          // lower-left corner in world space
  Vec3 GetCellCenterLocal(Vec3Int cell) const;   // centre, relative to the object
  Vec3 GetCellCenterWorld(Vec3Int cell) const;   // centre in world space
  Vec3Int WorldToCell(Vec3 world) const;         // the cell whose area holds the point (a gap counts to the cell before it)

  static void Describe(TypeInfo<Grid>& t);
};

}  // namespace engine
