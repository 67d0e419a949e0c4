#include "engine/core/sequence.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/sequence_runner.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    // Game code does not throw; if a sequence does, it ends and the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        logError(std::string("A timed sequence ended with an error: ") + e.what());
    } catch (...) {
        logError("A timed sequence ended with an unknown error");
    }
}

bool ChildAwaiter::await_suspend(Sequence::Handle h) {
    SequenceRunner* runner = h.promise().runner;
    if (!runner || !child.valid()) return false;
    childId = runner->startChild(h.promise().id, std::move(child));
    if (childId == 0) return false;  // finished at once: carry on without suspending
    h.promise().wait = childId;
    return true;
}

}  // namespace engine
