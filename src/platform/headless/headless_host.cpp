/*
 * Runs the game on virtual time against a script. Each sync goes through waitUntil(), which takes
 * the snapshots that are due, checks the deadline, delivers the scripted keys and then lets the
 * player function act. RunOnHeadless() turns a run stopped by the deadline into a result instead
 * of an exception.
 */
#include "platform/headless/headless_host.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "platform/core/pacing/run_on_host.hpp"

namespace grumwold {

void HeadlessHost::typeAt(Micros t, const KeyText& key) {
    // Keep the script in time order; keys of the same time keep the order given.
    const auto after = std::upper_bound(pending_.begin() + static_cast<std::ptrdiff_t>(nextPending_), pending_.end(), t,
                                        [](Micros time, const Pending& p) { return time < p.at; });
    pending_.insert(after, Pending{t, key});
}

void HeadlessHost::typeAt(Micros t, const std::string& keys, bool eachCharIsAKey) {
    if (!eachCharIsAKey) {
        typeAt(t, KeyText(keys));
        return;
    }
    for (char c : keys) typeAt(t, KeyText(1, c));
}

void HeadlessHost::snapshotAt(const std::string& name, Micros t) { watches_.push_back(Watch{name, t, nullptr}); }

void HeadlessHost::snapshotWhen(const std::string& name, Condition condition) {
    watches_.push_back(Watch{name, std::nullopt, std::move(condition)});
}

const Screen* HeadlessHost::snapshot(const std::string& name) const {
    const auto it = snapshots_.find(name);
    return it == snapshots_.end() ? nullptr : &it->second.second;
}

std::optional<Micros> HeadlessHost::snapshotTime(const std::string& name) const {
    const auto it = snapshots_.find(name);
    if (it == snapshots_.end()) return std::nullopt;
    return it->second.first;
}

void HeadlessHost::waitUntil(Micros t, const Screen& screen, KeyQueue& keys) {
    ++syncs_;
    lastSync_ = t;
    // Snapshots come before the deadline check and the keys, so one due at the sync that passes
    // the deadline is still taken, and it shows the screen before this sync's keys are queued.
    for (auto it = watches_.begin(); it != watches_.end();) {
        const bool due = it->at ? t >= *it->at : it->condition(screen);
        if (due) {
            // emplace keeps the first picture when two watches share a name; the later one is
            // dropped.
            snapshots_.emplace(it->name, std::make_pair(t, screen));
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
    // A sync exactly at the deadline still goes on.
    if (t > deadline_) throw HeadlessDeadline{t};
    // Keys typed up to now reach the queue as a keyboard would deliver them: in
    // order, and dropped when the queue is full.
    while (nextPending_ < pending_.size() && pending_[nextPending_].at <= t) {
        keys.push(pending_[nextPending_].key);
        ++nextPending_;
    }
    if (player_) player_(screen, t, keys);
}

void HeadlessHost::tone(int hz, Micros start, Micros length) { tones_.push_back(Tone{hz, start, length}); }

HeadlessRun RunOnHeadless(HeadlessHost& host, const std::function<void()>& body) {
    HeadlessRun run;
    try {
        run.status = RunOnHost(host, body);
        run.finished = true;
    } catch (const HeadlessDeadline&) {
        run.status = -1;
        run.finished = false;
    }
    // Read after either ending, so a run cut off by the deadline has its end time too.
    run.endedAt = TheConsole().now;
    return run;
}

}  // namespace grumwold
