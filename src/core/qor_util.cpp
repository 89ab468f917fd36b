/*
 * Stateless helpers for colour, camera size, layers, search and timing. The layer change and the
 * child search both walk a GameObject tree by recursion and accept a null node.
 */
#include "core/qor_util.h"

#include "engine/log.h"

namespace QOR {

engine::Color QorUtil::_GetRainBowColor(int colorIndex) {
  switch (colorIndex % _rainBowColorCount) {  // C++ keeps the sign of the index
    case 0: return Reinbow_Red;
    case 1: return Reinbow_Orange;
    case 2: return Reinbow_Yellow;
    case 3: return Reinbow_Green;
    case 4: return Reinbow_Blue;
    case 5: return Reinbow_Indigo;
    case 6: return Reinbow_Bora;
    case 7: return Rainbow_White;
    case 8: return {0.7f, 0.2f, 0.0f, 1.0f};
    case 9: return Reinbow_Purple;
    default: return Reinbow_Orange;
  }
}

float QorUtil::Get_CamOrthographicSize(float ScreenWidth, float ScreenHieght, float baseWidth,
                                       float baseHeight, float baseOrthoGraphicSize) {
  // The visible half width is size * ScreenWidth / ScreenHieght, and this keeps it equal to the
  // base one. Base 1080 x 1920 with size 5 on a 1080 x 2400 screen gives 0.5625 * 5 * 2400 / 1080
  // = 6.25. baseHeight and ScreenWidth must not be zero.
  return baseWidth / baseHeight * baseOrthoGraphicSize * ScreenHieght / ScreenWidth;
}

void QorUtil::ChangeAllLayer(engine::GameObject* tr, int layerNumber) {
  if (!tr) return;
  tr->layer = layerNumber;
  for (int i = 0; i < tr->ChildCount(); ++i) ChangeAllLayer(tr->Child(i), layerNumber);
}

void QorUtil::PrintTime(const std::string& name, std::chrono::system_clock::time_point startTime) {
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now() - startTime).count();
  engine::Log::Infof(name, " : ", ms, " )");
}

engine::GameObject* TransfromEx::RecursiveFindChildOrDefault(
    engine::GameObject* trParent, const std::function<bool(engine::GameObject*)>& quary) {
  if (!trParent) return nullptr;
  for (int i = 0; i < trParent->ChildCount(); ++i) {
    engine::GameObject* c = trParent->Child(i);
    if (quary(c)) return c;
    // A null from one branch only means that the search goes on with the next sibling. trParent
    // itself is not tested.
    if (engine::GameObject* g = RecursiveFindChildOrDefault(c, quary)) return g;
  }
  return nullptr;
}

}  // namespace QOR
