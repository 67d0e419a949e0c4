#pragma once
// Calls of named operations scheduled in game time: once after a delay, or repeating.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Component;
class Clock;

class InvokeScheduler {
public:
    explicit InvokeScheduler(const Clock& clock) : clock_(clock) {}

    // A negative rate means once. The same name may be pending several times.
    void schedule(Component& target, std::string_view operation, double delay, double rate = -1.0);
    void cancel(const Component& target, std::string_view operation);
    void cancelAll(const Component& target);
    void cancelEverything() { entries_.clear(); }
    bool isScheduled(const Component& target, std::string_view operation) const;
    bool isScheduled(const Component& target) const;
    std::size_t count() const { return entries_.size(); }

    // Runs every call due by now, in the order they fall due.
    void runDue();

private:
    struct Entry {
        Ref<Component> target;
        const Component* owner;
        std::string operation;
        double due;
        double rate;
        std::uint64_t order;
    };
    const Clock& clock_;
    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
