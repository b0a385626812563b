#pragma once
// The hand-over of scheduled tones from the game thread to the audio callback:
// a single-producer, single-consumer ring without locks, so the callback never
// waits for the game and neither side allocates.
#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

#include "platform/audio/tone_renderer.hpp"

namespace grumwold {

class ToneQueue {
public:
    static constexpr std::size_t kCapacity = 1024;  // a power of two

    // Game thread. False (and the tone dropped) when the callback has fallen this far behind.
    bool push(const ScheduledTone& tone) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == kCapacity) return false;
        slots_[tail % kCapacity] = tone;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Audio callback: the oldest tone, left in the queue.
    std::optional<ScheduledTone> peek() const {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
        return slots_[head % kCapacity];
    }

    // How many tones were pushed, and taken, since the start: a count pushed
    // is a mark in the queue.
    std::size_t pushed() const { return tail_.load(std::memory_order_acquire); }
    std::size_t taken() const { return head_.load(std::memory_order_relaxed); }

    // Audio callback: drops the tone peek returned.
    void pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

private:
    std::array<ScheduledTone, kCapacity> slots_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

}  // namespace grumwold
