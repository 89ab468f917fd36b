/*
 * Connects to a broker and passes room messages between the game and libmosquitto's network
 * thread. Game calls go straight to the client handle, while the static callbacks run on that
 * thread and get the object back through `self`. Both sides use the atomic `state_` directly, but
 * the callbacks touch `inbox_` and `problem_` only under `mutex_`. A refusal or broken link shows
 * as Lost with a reason in Problem(), and Connect may then be called again.
 */
#include "platform/mqtt/mqtt_room_service.h"

#include <mosquitto.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace platform {
namespace {

// libmosquitto wants its global set-up once per process.
void InitLibraryOnce() {
  // A local static is initialised once even when several threads arrive together.
  static const bool done = [] {
    mosquitto_lib_init();
    return true;
  }();
  (void)done;
}

constexpr int kQos = 1;  // at least once: a removed pair is not lost to a dropped packet

class MqttRoomService final : public engine::IRoomService {
 public:
  explicit MqttRoomService(engine::RoomSettings settings) : settings_(std::move(settings)) { InitLibraryOnce(); }
  ~MqttRoomService() override { Stop(); }

  bool Connect(const std::string& clientId, const std::string& willTopic, const std::string& willPayload) override {
    Stop();
    problem_.clear();
    // `this` comes back as `self` in the callbacks. The clean session makes the broker forget
    // subscriptions when a connection ends, so filters must be subscribed again after each
    // connect.
    client_ = mosquitto_new(clientId.c_str(), true, this);
    if (!client_) return Fail("the match client could not be made");
    mosquitto_connect_callback_set(client_, OnConnect);
    mosquitto_disconnect_callback_set(client_, OnDisconnect);
    mosquitto_message_callback_set(client_, OnMessage);
    if (!settings_.user.empty() &&
        mosquitto_username_pw_set(client_, settings_.user.c_str(), settings_.password.empty() ? nullptr : settings_.password.c_str()) !=
            MOSQ_ERR_SUCCESS)
      return Fail("the user name was refused");
    if (settings_.tls) {
      const char* ca = settings_.caFile.empty() ? nullptr : settings_.caFile.c_str();
      const char* caPath = ca ? nullptr : "/etc/ssl/certs";
      if (mosquitto_tls_set(client_, ca, caPath, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS)
        return Fail("TLS could not be set up (match.caFile?)");
    }
    // The will travels in the connect packet, so it has to be set first. The broker publishes it
    // when the link breaks, not after the orderly disconnect in Stop.
    if (mosquitto_will_set(client_, willTopic.c_str(), static_cast<int>(willPayload.size()), willPayload.data(), kQos, false) !=
        MOSQ_ERR_SUCCESS)
      return Fail("the presence message was refused");
    // Set before the network thread starts, or it could overwrite an Online that OnConnect has
    // already stored.
    state_ = engine::RoomConnection::Connecting;
    engine::Log::Infof("match: connecting to ", settings_.Describe());
    int rc = mosquitto_connect_async(client_, settings_.host.c_str(), settings_.port, settings_.keepAliveSeconds);
    if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_start(client_);
    if (rc != MOSQ_ERR_SUCCESS)
      return Fail("cannot reach " + settings_.host + ":" + std::to_string(settings_.port) + ": " + mosquitto_strerror(rc));
    // True means only that the attempt is under way; State() tells how it ends.
    return true;
  }

  void Disconnect() override { Stop(); }

  engine::RoomConnection State() const override { return state_; }

  void Subscribe(const std::string& filter) override {
    if (client_) mosquitto_subscribe(client_, nullptr, filter.c_str(), kQos);
  }
  void Unsubscribe(const std::string& filter) override {
    if (client_) mosquitto_unsubscribe(client_, nullptr, filter.c_str());
  }
  void Publish(const std::string& topic, const std::string& payload, bool retained) override {
    if (client_)
      mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), kQos, retained);
  }

  void Poll(std::vector<engine::RoomMessage>& out) override {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& m : inbox_) out.push_back(std::move(m));
    inbox_.clear();
  }

  std::string Problem() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return problem_;
  }

 private:
  bool Fail(const std::string& why) {
    {
      // The lock ends before Stop, which takes the same non-recursive mutex.
      std::lock_guard<std::mutex> lock(mutex_);
      problem_ = why;
    }
    engine::Log::Error("match: " + why + " (" + settings_.Describe() + ")");
    Stop();
    state_ = engine::RoomConnection::Offline;
    return false;
  }

  // The order matters: the disconnect lets the network thread finish, loop_stop waits for it, and
  // only then is the handle freed. The mutex is taken last, because a callback waiting for it
  // would keep loop_stop from returning. Without a client this does nothing.
  void Stop() {
    if (!client_) return;
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, false);
    mosquitto_destroy(client_);
    client_ = nullptr;
    state_ = engine::RoomConnection::Offline;
    std::lock_guard<std::mutex> lock(mutex_);
    inbox_.clear();
  }

  // ---- on the client's network thread
  static void OnConnect(mosquitto*, void* self, int rc) {
    auto* me = static_cast<MqttRoomService*>(self);
    if (rc == 0) {
      me->state_ = engine::RoomConnection::Online;
      return;
    }
    {
      std::lock_guard<std::mutex> lock(me->mutex_);
      me->problem_ = std::string("the broker refused the connection: ") + mosquitto_connack_string(rc);
    }
    // Stored after the reason, so a reader that sees Lost finds the text.
    me->state_ = engine::RoomConnection::Lost;
  }
  static void OnDisconnect(mosquitto*, void* self, int rc) {
    auto* me = static_cast<MqttRoomService*>(self);
    if (rc == 0) return;  // our own goodbye
    {
      std::lock_guard<std::mutex> lock(me->mutex_);
      // Keeps a refusal already recorded by OnConnect.
      if (me->problem_.empty()) me->problem_ = "the connection to the broker was lost";
    }
    me->state_ = engine::RoomConnection::Lost;
  }
  static void OnMessage(mosquitto*, void* self, const mosquitto_message* m) {
    auto* me = static_cast<MqttRoomService*>(self);
    if (!m || !m->topic) return;
    std::lock_guard<std::mutex> lock(me->mutex_);
    if (me->inbox_.size() >= kMaxQueued) return;  // a flood is dropped, not stored
    // Copied, since the library frees the message after the callback. The length rules, so zero
    // bytes survive and a missing payload becomes an empty string.
    me->inbox_.push_back({m->topic, std::string(static_cast<const char*>(m->payload), m->payload ? m->payloadlen : 0)});
  }

  static constexpr size_t kMaxQueued = 4096;
  engine::RoomSettings settings_;
  mosquitto* client_ = nullptr;
  std::atomic<engine::RoomConnection> state_{engine::RoomConnection::Offline};
  mutable std::mutex mutex_;
  std::vector<engine::RoomMessage> inbox_;
  std::string problem_;
};

}  // namespace

std::unique_ptr<engine::IRoomService> MakeMqttRoomService(const engine::RoomSettings& settings) {
  return std::make_unique<MqttRoomService>(settings);
}

}  // namespace platform
