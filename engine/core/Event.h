#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A subscription to an event. Move-only; disconnects when destroyed, so a screen that dies can
// never be called again.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnectFn(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept : disconnectFn(std::exchange(o.disconnectFn, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            disconnectFn = std::exchange(o.disconnectFn, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto fn = std::exchange(disconnectFn, nullptr)) {
            fn();
        }
    }
    bool Connected() const { return disconnectFn != nullptr; }

private:
    std::function<void()> disconnectFn;
};

// A multicast event raised synchronously. Subscribing or unsubscribing during a raise is safe:
// a raise calls the handlers that were subscribed when it began and are still subscribed.
// Anyone may subscribe; only `Owner`, the class that declares the event, may raise or clear it.
template <class Owner, class... Args> class Event {
    friend Owner;

public:
    using Handler = std::function<void(Args...)>;

    Event() : state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Subscribe(Handler handler) {
        std::size_t id = ++state->nextId;
        state->slots.push_back({id, std::move(handler)});
        std::weak_ptr<State> weak = state;
        return Connection([weak, id] {
            if (auto s = weak.lock()) {
                s->Remove(id);
            }
        });
    }

    std::size_t HandlerCount() const {
        std::size_t n = 0;
        for (auto& s : state->slots) {
            n += s.id != 0;
        }
        return n;
    }

private:
    void Raise(Args... args) {
        std::shared_ptr<State> keep = state; // the event may die inside a handler
        std::size_t count = keep->slots.size();
        ++keep->raising;
        for (std::size_t i = 0; i < count && i < keep->slots.size(); ++i) {
            if (keep->slots[i].id != 0) {
                // Copy: the handler may unsubscribe itself and free its own slot's function.
                Handler h = keep->slots[i].handler;
                h(args...);
            }
        }
        if (--keep->raising == 0 && keep->dirty) {
            keep->Compact();
        }
    }

    void Clear() {
        for (auto& s : state->slots) {
            s.id = 0;
        }
        state->dirty = true;
        if (state->raising == 0) {
            state->Compact();
        }
    }

    struct Slot {
        std::size_t id; // 0 once removed
        Handler handler;
    };
    struct State {
        std::vector<Slot> slots;
        std::size_t nextId = 0;
        int raising = 0;
        bool dirty = false;
        void Remove(std::size_t id) {
            for (auto& s : slots) {
                if (s.id == id) {
                    s.id = 0;
                    dirty = true;
                }
            }
            if (raising == 0) {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
            dirty = false;
        }
    };
    std::shared_ptr<State> state;
};

} // namespace engine
