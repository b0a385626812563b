#include "console/key_queue.hpp"

#include "console/console.hpp"

namespace grumwold {

bool KeyQueue::push(const KeyText& key) {
    if (key.empty() || full()) return false;
    keys_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
}

KeyText KeyQueue::pop() {
    if (count_ == 0) return KeyText();
    KeyText key = std::move(keys_[head_]);
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return key;
}

KeyText PollKey() {
    // The host is given the chance to queue what was typed up to now, so a key
    // typed during the last wait is the one this poll returns.
    return Poll();
}

}  // namespace grumwold
