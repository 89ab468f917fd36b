// The room service that one-to-one matches run on: a publish/subscribe message service with
// topics, a last-will message for presence, and a connection the game watches. The game
// talks to it only through `IRoomService`; the desktop installs an MQTT client
// (platform/mqtt), tests an in-memory fake, and a build without a client keeps the
// "not reachable" service below, so matches say so and single play is never affected.
//
// Everything here is called on the main thread; an implementation whose network runs on a
// thread of its own hands messages over through `Poll`.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where and how to reach the service: settings ("match.host", "match.port", "match.user",
// "match.password", "match.tls", "match.caFile"). The password is only ever a setting.
struct RoomSettings {
  std::string host = "localhost";
  int port = 1883;
  std::string user;      // also the client id: the broker lets each client write only its own topics
  std::string password;  // never logged
  bool tls = false;
  std::string caFile;    // with tls: the certificate authority to trust (empty: the system's)
  // A client that stops answering is declared gone after about 1.5 times this (the client
  // library takes no less than 5); a closed connection, as of a killed program, at once.
  int keepAliveSeconds = 5;

  static RoomSettings FromSettings();
  std::string Describe() const;  // for logs: host, port, user and TLS, never the password
};

struct RoomMessage {
  std::string topic;
  std::string payload;
};

enum class RoomConnection { Offline, Connecting, Online, Lost };

class IRoomService {
 public:
  virtual ~IRoomService() = default;
  // Starts connecting as `clientId`; the broker publishes `willPayload` (retained) on
  // `willTopic` when the connection ends without a goodbye. False when it cannot even start.
  virtual bool Connect(const std::string& clientId, const std::string& willTopic, const std::string& willPayload) = 0;
  virtual void Disconnect() = 0;  // a clean goodbye: the will is not sent
  virtual RoomConnection State() const = 0;
  virtual void Subscribe(const std::string& topicFilter) = 0;
  virtual void Unsubscribe(const std::string& topicFilter) = 0;
  virtual void Publish(const std::string& topic, const std::string& payload, bool retained = false) = 0;
  // Moves the messages received since the last call into `out` (oldest first).
  virtual void Poll(std::vector<RoomMessage>& out) = 0;
  // Why the service cannot be used, for the log and the lobby ("" when it can).
  virtual std::string Problem() const = 0;
};

// The service of a build without a client: never reachable.
class UnreachableRoomService : public IRoomService {
 public:
  explicit UnreachableRoomService(std::string why = "this build has no match client") : why_(std::move(why)) {}
  bool Connect(const std::string&, const std::string&, const std::string&) override { return false; }
  void Disconnect() override {}
  RoomConnection State() const override { return RoomConnection::Offline; }
  void Subscribe(const std::string&) override {}
  void Unsubscribe(const std::string&) override {}
  void Publish(const std::string&, const std::string&, bool) override {}
  void Poll(std::vector<RoomMessage>&) override {}
  std::string Problem() const override { return why_; }

 private:
  std::string why_;
};

// The one service of the program, installed by the app before the scene loads.
class RoomService {
 public:
  static void Install(std::unique_ptr<IRoomService> service);
  static IRoomService& Get();  // the unreachable service until one is installed
};

}  // namespace engine
