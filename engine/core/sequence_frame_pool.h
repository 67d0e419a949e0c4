#pragma once
// Coroutine frames of timed sequences, recycled: a sequence started every shot costs the heap
// nothing once a frame of its size has been made and given back.
#include <cstddef>

namespace engine::sequence_frames {

// A block of at least `size` bytes at the default new alignment.
void* take(std::size_t size);
// Gives back a block that take(size) handed out; it waits for the next frame of that size.
void give(void* frame, std::size_t size) noexcept;

}  // namespace engine::sequence_frames
