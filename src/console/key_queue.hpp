#pragma once
// The keyboard's type-ahead: keys in the order typed, oldest out first. Like the
// PC keyboard buffer it holds 15 keys; a key typed into a full queue is dropped.
#include <array>
#include <cstddef>

#include "console/keys.hpp"

namespace grumwold {

class KeyQueue {
public:
    static constexpr std::size_t kCapacity = 15;

    // Adds a key typed by the player; false (and nothing kept) when full or empty.
    bool push(const KeyText& key);
    // Takes the oldest key; the empty text when none is pending.
    KeyText pop();
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kCapacity; }
    std::size_t size() const { return count_; }
    // The i-th key still pending, oldest first (i below size()).
    const KeyText& at(std::size_t i) const { return keys_[(head_ + i) % kCapacity]; }
    void clear() { head_ = count_ = 0; }

private:
    std::array<KeyText, kCapacity> keys_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

// Returns the oldest pending key without waiting, or the empty text.
KeyText PollKey();

}  // namespace grumwold
