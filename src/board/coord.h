// A row/column pair as one value, for the maze mode's tiles (the word board uses cell vectors).
#pragma once
#include <any>
#include <cstdint>
#include <string>

struct Coord {
  int32_t row = 0;
  int32_t col = 0;

  constexpr Coord() = default;
  constexpr Coord(int32_t row_, int32_t col_) : row(row_), col(col_) {}

  static constexpr Coord op_Addition(Coord a, Coord b) { return {a.row + b.row, a.col + b.col}; }
  constexpr Coord operator+(Coord o) const { return op_Addition(*this, o); }
  constexpr bool Equals(Coord o) const { return row == o.row && col == o.col; }
  // Against a value of any type: equal only to a Coord with the same fields.
  bool Equals(const std::any& o) const {
    const Coord* c = std::any_cast<Coord>(&o);
    return c && Equals(*c);
  }
  constexpr bool operator==(const Coord& o) const { return Equals(o); }
  std::string ToString() const { return "row = " + std::to_string(row) + " , col = " + std::to_string(col); }
};
