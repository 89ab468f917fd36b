// An in-memory room service for tests: a broker that delivers every publish to the clients
// whose subscriptions match (MQTT's + and # wildcards), sends a client's last will when it
// vanishes, and can be taken down.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/room_service.h"

// Routes messages between clients within one process. A publish from an online client is logged
// and offered to each connected client; those with a matching filter put it in their inbox, where
// it waits until they poll. Clients keep a reference to their broker and use it when destroyed, so
// the broker must outlive them.
class FakeBroker {
 public:
  class Client;

  // Compares from left to right: room/+/state matches room/7/state because + skips to the next
  // slash, while # accepts whatever remains.
  static bool Matches(const std::string& filter, const std::string& topic) {
    size_t f = 0, t = 0;
    while (f < filter.size()) {
      if (filter[f] == '#') return true;
      if (filter[f] == '+') {
        while (t < topic.size() && topic[t] != '/') ++t;
        ++f;
        continue;
      }
      if (t >= topic.size() || filter[f] != topic[t]) return false;
      ++f, ++t;
    }
    return t == topic.size();
  }

  std::unique_ptr<engine::IRoomService> NewClient();
  void Deliver(const std::string& topic, const std::string& payload);
  void Down();  // every client loses its connection (a broker restart)

  std::vector<Client*> clients;
  std::vector<engine::RoomMessage> log;  // everything published
};

class FakeBroker::Client : public engine::IRoomService {
 public:
  explicit Client(FakeBroker& broker) : broker_(broker) {}
  ~Client() override { Vanish(); }
  bool Connect(const std::string& id, const std::string& willTopic, const std::string& will) override {
    id_ = id, willTopic_ = willTopic, will_ = will;
    state_ = engine::RoomConnection::Online;
    broker_.clients.push_back(this);
    return true;
  }
  void Disconnect() override { Drop(); }
  // Gone without a goodbye: the broker publishes the will.
  void Vanish() {
    // A client that disconnected or lost its connection is not online any more, so destroying it
    // publishes no will.
    if (state_ != engine::RoomConnection::Online) return;
    // Leaves the list first, so the client does not receive its own will.
    Drop();
    broker_.Deliver(willTopic_, will_);
  }
  void Lose() {
    Drop();
    // Must follow Drop, which has just set an online client to Offline. No will is sent on this
    // path.
    state_ = engine::RoomConnection::Lost;
  }
  engine::RoomConnection State() const override { return state_; }
  void Subscribe(const std::string& f) override { filters_.push_back(f); }
  void Unsubscribe(const std::string& f) override { std::erase(filters_, f); }
  void Publish(const std::string& topic, const std::string& payload, bool) override {
    if (state_ == engine::RoomConnection::Online) broker_.Deliver(topic, payload);
  }
  void Poll(std::vector<engine::RoomMessage>& out) override {
    for (auto& m : inbox_) out.push_back(m);
    inbox_.clear();
  }
  std::string Problem() const override { return state_ == engine::RoomConnection::Online ? "" : "offline"; }
  void Receive(const std::string& topic, const std::string& payload) {
    // Stops at the first match, so overlapping filters give one copy.
    for (const auto& f : filters_)
      if (Matches(f, topic)) return inbox_.push_back({topic, payload});
  }
  const std::string& id() const { return id_; }

 private:
  // Filters go with the connection, so a client that connects again has to subscribe again; unread
  // messages stay in the inbox.
  void Drop() {
    std::erase(broker_.clients, this);
    filters_.clear();
    if (state_ == engine::RoomConnection::Online) state_ = engine::RoomConnection::Offline;
  }
  FakeBroker& broker_;
  std::string id_, willTopic_, will_;
  engine::RoomConnection state_ = engine::RoomConnection::Offline;
  std::vector<std::string> filters_;
  std::vector<engine::RoomMessage> inbox_;
};

inline std::unique_ptr<engine::IRoomService> FakeBroker::NewClient() { return std::make_unique<Client>(*this); }

inline void FakeBroker::Deliver(const std::string& topic, const std::string& payload) {
  log.push_back({topic, payload});
  for (Client* c : std::vector<Client*>(clients)) c->Receive(topic, payload);
}

inline void FakeBroker::Down() {
  // Lose erases the client from the list, so the loop runs over a copy.
  for (Client* c : std::vector<Client*>(clients)) c->Lose();
}
