// Shared constants: layer numbers and links (the links are settings).
#pragma once
#include <string>

struct DM {
  static constexpr int Hash_Layer_Monster = 8;
  static constexpr int Hash_Layer_Player = 9;
  static constexpr int Hash_Layer_UI = 5;
  static std::string STR_ShareLink();
  static std::string STR_Assestment();
  static std::string STR_Home();
  static std::string STR_NaverCafe();
};
