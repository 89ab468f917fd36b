// The room service over MQTT with libmosquitto: the client's network loop runs on its own
// thread, and what it receives reaches the game's main thread through a queue (Poll).
#pragma once
#include <memory>

#include "engine/room_service.h"

namespace platform {

std::unique_ptr<engine::IRoomService> MakeMqttRoomService(const engine::RoomSettings& settings);

}  // namespace platform
