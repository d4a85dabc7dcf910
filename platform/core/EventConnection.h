#pragma once
// A run-time listener held by its subscriber: destroying the connection (or calling
// Disconnect) removes the listener from its event. The connection may outlive the event;
// it then does nothing. Move-only, so one connection stands for one listener.

#include <cstdint>
#include <memory>

namespace nw {

// Shared between an event and its connections; dies with the event.
struct EventLink {
    void* event = nullptr;
    void (*remove)(void* event, std::uint64_t listenerId) = nullptr;
};

class EventConnection {
public:
    EventConnection() = default;
    EventConnection(std::weak_ptr<EventLink> link, std::uint64_t listenerId)
        : link_(std::move(link)), id_(listenerId) {}
    EventConnection(EventConnection&& o) noexcept : link_(std::move(o.link_)), id_(o.id_) {
        o.id_ = 0;
    }
    EventConnection& operator=(EventConnection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            link_ = std::move(o.link_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() { Disconnect(); }

    // Removes the listener unless the event is gone; later calls do nothing.
    void Disconnect() {
        if (id_ == 0) return;
        if (std::shared_ptr<EventLink> link = link_.lock()) link->remove(link->event, id_);
        link_.reset();
        id_ = 0;
    }
    // True from Connect until Disconnect, while the event lives.
    bool IsConnected() const { return id_ != 0 && !link_.expired(); }

private:
    std::weak_ptr<EventLink> link_;
    std::uint64_t id_ = 0;
};

}  // namespace nw
