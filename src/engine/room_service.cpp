#include "engine/room_service.h"

#include <cstdlib>

#include "engine/json.h"
#include "engine/settings.h"

namespace engine {

// The "match" member of the settings; numbers and switches may be written as JSON numbers and
// booleans or as strings.
RoomSettings RoomSettings::FromSettings() {
  RoomSettings s;
  const Json& all = Settings::All();
  if (!all.is_object() || !all.contains("match") || !all["match"].is_object()) return s;
  const Json& m = all["match"];
  auto text = [&](const char* key, std::string& field) {
    if (auto v = ReadString(m, key)) field = *v;
  };
  text("host", s.host);
  text("user", s.user);
  text("password", s.password);
  text("caFile", s.caFile);
  // A string port must be a whole number in range: "8883" is taken, while "8883x", "0" and "70000"
  // leave the default.
  if (auto p = ReadIntIn(m, "port", 1, 65535)) s.port = static_cast<int>(*p);
  else if (auto ps = ReadString(m, "port")) {
    char* end = nullptr;
    const long v = std::strtol(ps->c_str(), &end, 10);
    if (end && *end == '\0' && v > 0 && v < 65536) s.port = static_cast<int>(v);
  }
  // A string other than "true" or "1", such as "yes", switches TLS off.
  if (auto t = ReadBool(m, "tls")) s.tls = *t;
  else if (auto ts = ReadString(m, "tls")) s.tls = *ts == "true" || *ts == "1";
  return s;
}

std::string RoomSettings::Describe() const {
  return host + ":" + std::to_string(port) + " as '" + user + "'" + (tls ? " over TLS" : "") +
         (password.empty() ? " without a password" : " with a password");
}

namespace {
std::unique_ptr<IRoomService>& Slot() {
  static std::unique_ptr<IRoomService> service;
  return service;
}
}  // namespace

// Destroys the service installed before, so references from an earlier Get end here. Installing
// null brings the unreachable one back at the next Get.
void RoomService::Install(std::unique_ptr<IRoomService> service) { Slot() = std::move(service); }

IRoomService& RoomService::Get() {
  if (!Slot()) Slot() = std::make_unique<UnreachableRoomService>();
  return *Slot();
}

}  // namespace engine
