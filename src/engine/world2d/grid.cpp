/*
 * Maps cell indices to positions and back with one pitch per axis, cell size plus gap, applying
 * the object's position and scale for world results.
 */
#include "engine/world2d/grid.h"

#include <cmath>

#include "engine/registry.h"

namespace engine {
namespace {
// Floors instead of truncating, so -0.5 / 1 gives cell -1, not 0; a zero or negative step gives
// cell 0.
int FloorDiv(float v, float step) { return step > 0 ? static_cast<int>(std::floor(v / step)) : 0; }
}  // namespace

Vec3 Grid::CellToLocal(Vec3Int c) const {
  const Vec3 pitch = cellSize + cellGap;
  return {c.x * pitch.x, c.y * pitch.y, c.z * pitch.z};
}

Vec3 Grid::CellToWorld(Vec3Int c) const {
  return transform().Position() + CellToLocal(c).Scale(transform().LossyScale());
}

Vec3 Grid::GetCellCenterLocal(Vec3Int c) const {
  // Half the cell size, not half the pitch: with size 1 and gap 0.5, cell 1 starts at 1.5 and its
  // centre is 2.
  return CellToLocal(c) + Vec3{cellSize.x * 0.5f, cellSize.y * 0.5f, 0};
}

Vec3 Grid::GetCellCenterWorld(Vec3Int c) const {
  return transform().Position() + GetCellCenterLocal(c).Scale(transform().LossyScale());
}

Vec3Int Grid::WorldToCell(Vec3 world) const {
  const Vec3 s = transform().LossyScale();
  const Vec3 d = world - transform().Position();
  const Vec3 pitch = cellSize + cellGap;
  return {FloorDiv(d.x, pitch.x * s.x), FloorDiv(d.y, pitch.y * s.y), FloorDiv(d.z, pitch.z * s.z)};
}

void Grid::Describe(TypeInfo<Grid>& t) { t.Field("cellSize", &Grid::cellSize).Field("cellGap", &Grid::cellGap); }

}  // namespace engine
