#pragma once
// The tone output of a program that has no SDL2 of its own (the terminal's):
// the tones are played by a tone player, a process of their own
// (platform/audio/tone_player.hpp), so that the program never maps SDL2 or the
// sound libraries under it, some of which could never be unloaded again.
//
// The player is started at the first tone of a run of tones and handed each
// tone over a socket, never waiting for it; when its device has rested (a
// second after the last tone) and it has been handed nothing since, it is let
// go and ends, and the next tone starts another. Without a device, without
// SDL2 or without a player, the output goes silent and keeps no one waiting.
//
// The player holds no descriptor of the program's but its socket (standard
// output and error go nowhere: nothing it prints reaches the screen). It is
// in the program's process group, so that it stops and goes on with the job,
// but leaves the signals that end the job (interrupt, quit, hang-up,
// terminate) to the program, and ends when the program does, or dies: its
// socket is closed then, and it is killed along with the thread that started
// it (so tones come from the one thread that lives as long as the output,
// the game's).
#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/tone_output.hpp"

namespace grumwold {

class SpawnedToneOutput final : public ToneOutput {
public:
    // program: the program to start as the player; by default this one, from
    // the very file it runs from.
    explicit SpawnedToneOutput(std::string program = "/proc/self/exe");
    // The player is let go (it closes its device at once) and waited for,
    // a moment at most, then killed.
    ~SpawnedToneOutput() override;
    SpawnedToneOutput(const SpawnedToneOutput&) = delete;
    SpawnedToneOutput& operator=(const SpawnedToneOutput&) = delete;

    void tone(int hz, Micros start, Micros length, Micros now) override;
    // The player is told to drop the tones sent so far.
    void silence() override;
    // The player is stopped and let go on (SIGSTOP, SIGCONT); one stopped
    // already with the job (SIGTSTP to the process group) is told nothing new.
    void programStopping() override;
    void programContinued() override;
    // A device was opened and has not failed (it may be resting); just after
    // a player was started, waits a moment for its word.
    bool audible() const override;
    // The player's word so far: silent once it has said so or is gone.
    bool knownSilent() const override;

    // The running player's process, or -1.
    pid_t player() const;
    // How many players were started.
    int started() const;
    // Whether the device rested and its player was let go, a new one to be
    // started at the next tone.
    bool resting() const;

private:
    enum class State { closed, starting, playing, resting, failed };

    bool startPlayer();
    void letGo();
    void retire(std::unique_lock<std::mutex>& lock);
    void listen(int socket, pid_t pid);

    const std::string program_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    State state_ = State::closed;
    int socket_ = -1;         // to the player, while tones may be sent to it
    pid_t pid_ = -1;          // the player, until it has ended (not yet reaped while set)
    std::uint64_t sent_ = 0;  // tones sent to the present player
    int started_ = 0;
    bool listening_ = false;
    std::thread listener_;  // reads what the player says, and reaps it
};

}  // namespace grumwold
