// Small shared operations: the rainbow colour sequence that colours words by position, camera
// sizing, layer changes, child search, array fill and a timing log line.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace QOR {

class QorUtil {
 public:
  static constexpr engine::Vec3 Vector3One{1, 1, 1};
  static constexpr float QI = 0;  // the identity rotation (2D: zero degrees)
  static constexpr engine::Color Reinbow_Red = engine::Color::Rgb255(255, 0, 0);
  static constexpr engine::Color Reinbow_Orange = engine::Color::Rgb255(255, 140, 0);
  static constexpr engine::Color Reinbow_Yellow = engine::Color::Rgb255(255, 255, 0);
  static constexpr engine::Color Reinbow_Green = engine::Color::Rgb255(31, 176, 31);
  static constexpr engine::Color Reinbow_Blue = engine::Color::Rgb255(62, 129, 255);
  static constexpr engine::Color Reinbow_Indigo = engine::Color::Rgb255(71, 186, 255);
  static constexpr engine::Color Reinbow_Bora = engine::Color::Rgb255(125, 79, 255);
  static constexpr engine::Color Rainbow_White = engine::Color::Rgb255(255, 255, 255);
  static constexpr engine::Color Rainbow_GalSeak = engine::Color::Rgb255(139, 99, 50);  // not in the sequence
  static constexpr engine::Color Reinbow_Purple = engine::Color::Rgb255(250, 127, 229);
  static constexpr int _rainBowColorCount = 10;

  // Colour number `colorIndex` of the ten-colour cycle; a negative index gives orange.
  static engine::Color _GetRainBowColor(int colorIndex);
  // The orthographic half-height that keeps the visible width of the base layout.
  static float Get_CamOrthographicSize(float ScreenWidth, float ScreenHieght, float baseWidth,
                                       float baseHeight, float baseOrthoGraphicSize);
  // Sets the drawing layer of the node and all its descendants.
  static void ChangeAllLayer(engine::GameObject* tr, int layerNumber);
  // Logs "{name} : {milliseconds since startTime} )".
  static void PrintTime(const std::string& name, std::chrono::system_clock::time_point startTime);
};

struct ArrayEx {
  template <typename T>
  static void Fill(std::vector<T>& array, const T& with) {
    for (auto& e : array) e = with;
  }
  template <typename T, size_t N>
  static void Fill(T (&array)[N], const T& with) {
    for (auto& e : array) e = with;
  }
};

struct TransfromEx {
  // Depth first below trParent, in child order: the first descendant for which quary holds.
  static engine::GameObject* RecursiveFindChildOrDefault(engine::GameObject* trParent,
                                                         const std::function<bool(engine::GameObject*)>& quary);
};

}  // namespace QOR
