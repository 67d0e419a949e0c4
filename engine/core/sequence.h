#pragma once
// Timed sequences: C++20 coroutines that wait in game time, real time, frames or on conditions.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <variant>

#include "engine/core/sequence_frame_pool.h"

namespace engine {

class SequenceRunner;
using SequenceId = std::uint64_t;

namespace wait {
struct GameSeconds { double seconds; };
struct RealSeconds { double seconds; };
struct NextFrame {};
struct EndOfFrame {};
struct Until { std::function<bool()> condition; };
}  // namespace wait

// What a suspended sequence waits for.
using SequenceWait = std::variant<std::monostate, wait::GameSeconds, wait::RealSeconds, wait::NextFrame,
                                  wait::EndOfFrame, wait::Until, SequenceId>;

class Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        SequenceRunner* runner = nullptr;
        SequenceId id = 0;

        // Frames come from the recycled pool, so starting a sequence allocates nothing once warm.
        static void* operator new(std::size_t size) { return sequence_frames::take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { sequence_frames::give(frame, size); }

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class W>
        auto await_transform(W w);
        auto await_transform(Sequence child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Waits for one of the plain conditions.
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

// Starts a child sequence at once and waits until it has finished.
struct ChildAwaiter {
    Sequence child;
    SequenceId childId = 0;
    bool finished = false;
    bool await_ready() noexcept { return false; }
    bool await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

template <class W>
auto Sequence::promise_type::await_transform(W w) {
    return WaitAwaiter{SequenceWait(std::move(w))};
}

inline auto Sequence::promise_type::await_transform(Sequence child) { return ChildAwaiter{std::move(child)}; }

}  // namespace engine
