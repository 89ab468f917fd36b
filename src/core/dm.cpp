/*
 * Reads each link from the settings on every call; STR_ShareLink and STR_Assestment share the key
 * links.store.
 */
#include "core/dm.h"

#include "engine/settings.h"

std::string DM::STR_ShareLink() { return engine::Settings::String("links.store"); }
std::string DM::STR_Assestment() { return engine::Settings::String("links.store"); }
std::string DM::STR_Home() { return engine::Settings::String("links.home"); }
std::string DM::STR_NaverCafe() { return engine::Settings::String("links.naverCafe"); }
