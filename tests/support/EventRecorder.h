#pragma once

#include "engine/core/Event.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <vector>

namespace testsupport {

// Subscribes to an event for its lifetime and keeps the arguments of every raise, in order.
template <class... Args> class EventRecorder {
public:
    using Record = std::tuple<std::decay_t<Args>...>;

    template <class Owner>
    explicit EventRecorder(engine::Event<Owner, Args...>& event)
        : connection(event.Subscribe([this](Args... args) { records.emplace_back(args...); })) {}
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::size_t Count() const { return records.size(); }
    const std::vector<Record>& Records() const { return records; }
    const Record& Last() const { return records.back(); }
    const Record& At(std::size_t i) const { return records.at(i); }
    void Clear() { records.clear(); }

private:
    std::vector<Record> records;
    engine::Connection connection; // declared last: disconnects before the records go
};

} // namespace testsupport
