#include "engine/core/sequence_frame_pool.h"

#include <array>
#include <new>
#include <utility>

namespace engine::sequence_frames {

namespace {

// Frames are kept in size classes of this granularity, up to the largest class; a larger frame
// goes straight to the heap and back.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;

// Set once this thread's pool is gone: frames that outlive it (a world torn down in a static
// destructor) go straight back to the heap.
thread_local bool poolClosed = false;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

// One list per thread: a sequence is made and ended on the thread that runs its world.
class FramePool {
public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        for (FreeBlock*& head : free_)
            while (head) ::operator delete(std::exchange(head, head->next));
        poolClosed = true;
    }

    void* take(std::size_t size) {
        const std::size_t c = classOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (FreeBlock* block = free_[c]) {
            free_[c] = block->next;
            return block;
        }
        return ::operator new(c * kGranule);
    }

    void give(void* frame, std::size_t size) noexcept {
        const std::size_t c = classOf(size);
        if (c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        free_[c] = new (frame) FreeBlock{free_[c]};
    }

private:
    std::array<FreeBlock*, kClasses> free_{};
};

FramePool& pool() {
    thread_local FramePool instance;
    return instance;
}

}  // namespace

void* take(std::size_t size) { return poolClosed ? ::operator new(size) : pool().take(size); }

void give(void* frame, std::size_t size) noexcept {
    if (poolClosed)
        ::operator delete(frame);
    else
        pool().give(frame, size);
}

}  // namespace engine::sequence_frames
