/*
 * Keeps pending calls in one unsorted list and runs those whose game time has come. Each entry
 * holds the target twice: a weak reference that tells whether it still lives, and a plain pointer
 * used only to match entries by identity. runDue moves the due entries out of the list before
 * calling anything, so an operation can schedule further calls while the batch runs.
 */
#include "engine/core/invoke_scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

void InvokeScheduler::schedule(Component& target, std::string_view operation, double delay, double rate) {
    if (!target.hasOperation(operation)) {
        logWarning("Cannot schedule \"" + std::string(operation) + "\": " + std::string(target.typeName()) +
                   " on \"" + target.object().name() + "\" has no such operation");
        return;
    }
    // A negative delay counts as zero, so the call is due from the current time on.
    entries_.push_back({Ref<Component>(&target), &target, std::string(operation), clock_.time() + std::max(0.0, delay),
                        rate, nextOrder_++});
}

void InvokeScheduler::cancel(const Component& target, std::string_view operation) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == &target && e.operation == operation; });
}

void InvokeScheduler::cancelAll(const Component& target) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == &target; });
}

bool InvokeScheduler::isScheduled(const Component& target, std::string_view operation) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.owner == &target && e.operation == operation && e.target; });
}

bool InvokeScheduler::isScheduled(const Component& target) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == &target && e.target; });
}

void InvokeScheduler::runDue() {
    const double now = clock_.time();
    // One pass: due calls move out, the rest keep their places.
    const auto firstDue = std::stable_partition(entries_.begin(), entries_.end(), [now](const Entry& e) { return e.due > now; });
    std::vector<Entry> due(std::make_move_iterator(firstDue), std::make_move_iterator(entries_.end()));
    entries_.erase(firstDue, entries_.end());
    // Equal due times fall back to the order number, so such calls run in the order they were
    // queued.
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Entry& e : due) {
        Component* target = e.target.get();
        // An earlier call in this batch may have ended the target; its repeats stop here too.
        if (!target) continue;
        if (e.rate >= 0.0) {
            // Repeating calls keep their phase; a zero rate fires once per frame.
            Entry next = e;
            // Missed repeats collapse into one call: due 1.0, rate 0.5 and now 2.2 step through
            // 1.5 and 2.0 to 2.5.
            next.due = e.rate > 0.0 ? e.due + e.rate : now + 1e-9;
            while (e.rate > 0.0 && next.due <= now) next.due += e.rate;
            next.order = nextOrder_++;
            // Queued before the call below, so an operation can cancel its own repetition.
            entries_.push_back(std::move(next));
        }
        target->call(e.operation);
    }
}

}  // namespace engine
