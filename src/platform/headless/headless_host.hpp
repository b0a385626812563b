#pragma once
// The scripted host the tests run on: no terminal, no sound card, no sleeping.
// Keys are typed at given virtual times or by a player function that looks at the
// screen; every tone is recorded; snapshots of the grid are taken at a virtual
// time or when a condition on the screen first holds.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/host.hpp"

namespace grumwold {

struct Tone {
    int hz = 0;
    Micros start = 0;
    Micros length = 0;
    bool operator==(const Tone&) const = default;
};

// Thrown when a run passes the host's deadline on the virtual clock.
struct HeadlessDeadline {
    Micros at = 0;
};

class HeadlessHost : public Host {
public:
    // Called at every sync with the screen and the virtual time; may type keys.
    using Player = std::function<void(const Screen&, Micros now, KeyQueue& keys)>;
    using Condition = std::function<bool(const Screen&)>;

    // Keys typed at a virtual time: they enter the queue at the first sync at or
    // after that time, in the order given.
    void typeAt(Micros t, const KeyText& key);
    void typeAt(Micros t, const std::string& keys, bool eachCharIsAKey);
    // Keys typed as soon as the run starts (the first sync).
    void type(const KeyText& key) { typeAt(0, key); }

    void setPlayer(Player player) { player_ = std::move(player); }
    void setDeadline(Micros t) { deadline_ = t; }

    // Named snapshots, taken at the first sync at or after t, or at the first sync
    // at which the condition holds.
    void snapshotAt(const std::string& name, Micros t);
    void snapshotWhen(const std::string& name, Condition condition);
    const Screen* snapshot(const std::string& name) const;
    // Virtual time at which a snapshot was taken.
    std::optional<Micros> snapshotTime(const std::string& name) const;

    const std::vector<Tone>& tones() const { return tones_; }
    int beeps() const { return beeps_; }
    int syncs() const { return syncs_; }
    bool closed() const { return closed_.has_value(); }
    const Screen& closedScreen() const { return *closed_; }
    Micros lastSync() const { return lastSync_; }

    void waitUntil(Micros t, const Screen& screen, KeyQueue& keys) override;
    void tone(int hz, Micros start, Micros length) override;
    void beep() override { ++beeps_; }
    void close(const Screen& screen) override { closed_ = screen; }

private:
    struct Pending {
        Micros at;
        KeyText key;
    };
    struct Watch {
        std::string name;
        std::optional<Micros> at;
        Condition condition;
    };
    std::vector<Pending> pending_;  // kept in time order, stable for equal times
    std::size_t nextPending_ = 0;
    Player player_;
    Micros deadline_ = 3600ull * 1000 * 1000;  // an hour of game time
    std::vector<Watch> watches_;
    std::map<std::string, std::pair<Micros, Screen>> snapshots_;
    std::vector<Tone> tones_;
    int beeps_ = 0;
    int syncs_ = 0;
    Micros lastSync_ = 0;
    std::optional<Screen> closed_;
};

struct HeadlessRun {
    int status = 0;         // exit status of the run
    bool finished = false;  // the run ended by itself (not by the deadline)
    Micros endedAt = 0;     // virtual time at the end
};

// Starts a fresh console on the host and runs a body (normally RunGame) to its
// end, catching the run's end and the deadline.
HeadlessRun RunOnHeadless(HeadlessHost& host, const std::function<void()>& body);

}  // namespace grumwold
