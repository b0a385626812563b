#include "platform/audio/spawned_tone_output.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/audio/tone_link.hpp"

extern char** environ;

namespace grumwold {

namespace {

// How long a player may take to say how its device does, or to end once let go.
constexpr auto kPatience = std::chrono::seconds(2);

}  // namespace

SpawnedToneOutput::SpawnedToneOutput(std::string program) : program_(std::move(program)) {}

SpawnedToneOutput::~SpawnedToneOutput() {
    std::unique_lock lock(mutex_);
    if (socket_ >= 0) letGo();
    retire(lock);
}

bool SpawnedToneOutput::startPlayer() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    // Its socket as standard input, standard output and error to nowhere,
    // nothing else of this program's; no signal caught, and none blocked but
    // the job's end signals, which it lets in once it ignores them.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    const sigset_t blocked = JobEndSignals();
    sigset_t every;
    sigfillset(&every);
    sigdelset(&every, SIGKILL);
    sigdelset(&every, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string starter = std::to_string(getpid());
    char* const argv[] = {const_cast<char*>(kTonePlayerName), const_cast<char*>(starter.c_str()), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program_.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return false;
    }
    socket_ = ends[0];
    pid_ = pid;
    sent_ = 0;
    ++started_;
    state_ = State::starting;
    listening_ = true;
    listener_ = std::thread(&SpawnedToneOutput::listen, this, ends[0], pid);
    return true;
}

void SpawnedToneOutput::letGo() {
    // Its end of the socket reads end-of-file: the player closes its device and ends.
    shutdown(socket_, SHUT_WR);
    socket_ = -1;
}

void SpawnedToneOutput::retire(std::unique_lock<std::mutex>& lock) {
    if (!listener_.joinable()) return;
    // Not yet reaped while it is listened to: the process is still this one's child.
    if (!changed_.wait_for(lock, kPatience, [this] { return !listening_; })) kill(pid_, SIGKILL);
    std::thread listener = std::move(listener_);
    lock.unlock();
    listener.join();
    lock.lock();
}

void SpawnedToneOutput::listen(int socket, pid_t pid) {
    for (;;) {
        PlayerMessage message;
        const ssize_t n = recv(socket, &message, sizeof message, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the player has ended
        if (static_cast<std::size_t>(n) != sizeof message) continue;
        std::lock_guard lock(mutex_);
        const bool current = socket_ == socket;
        switch (message.kind) {
            case PlayerMessage::kAudible:
                if (state_ == State::starting) state_ = State::playing;
                break;
            case PlayerMessage::kSilent:
                state_ = State::failed;
                if (current) letGo();
                break;
            case PlayerMessage::kRested:
                // A tone on its way keeps the player: it opens the device again for it.
                if (current && message.handled == sent_) {
                    state_ = State::resting;
                    letGo();
                }
                break;
        }
        changed_.notify_all();
    }
    // Waited for but reaped only once pid_ is cleared: until then the process
    // id is its own, never another's, whatever is sent to it.
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    if (socket_ == socket) {  // it ended unasked: the tones go unheard
        socket_ = -1;
        state_ = State::failed;
    }
    close(socket);
    pid_ = -1;
    waitpid(pid, nullptr, 0);
    listening_ = false;
    changed_.notify_all();
}

void SpawnedToneOutput::tone(int hz, Micros start, Micros length, Micros now) {
    std::unique_lock lock(mutex_);
    if (state_ == State::failed) return;
    if (socket_ < 0) {
        retire(lock);  // the player of the last run, let go when its device rested
        if (!startPlayer()) {
            state_ = State::failed;
            return;
        }
    }
    const ToneMessage message{hz, start, length, now, MonotonicNanoseconds()};
    // Never waits: a tone the socket has no room for is dropped.
    if (send(socket_, &message, sizeof message, MSG_DONTWAIT | MSG_NOSIGNAL) == sizeof message) ++sent_;
}

void SpawnedToneOutput::silence() {
    std::lock_guard lock(mutex_);
    if (state_ == State::failed || socket_ < 0) return;
    const ToneMessage message{kSilenceTones, 0, 0, 0, MonotonicNanoseconds()};
    if (send(socket_, &message, sizeof message, MSG_DONTWAIT | MSG_NOSIGNAL) == sizeof message) ++sent_;
}

void SpawnedToneOutput::programStopping() {
    std::lock_guard lock(mutex_);
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void SpawnedToneOutput::programContinued() {
    std::lock_guard lock(mutex_);
    if (pid_ > 0) kill(pid_, SIGCONT);
}

bool SpawnedToneOutput::audible() const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kPatience, [this] { return state_ != State::starting; });
    return state_ == State::playing || state_ == State::resting;
}

bool SpawnedToneOutput::knownSilent() const {
    std::lock_guard lock(mutex_);
    return state_ == State::failed;
}

pid_t SpawnedToneOutput::player() const {
    std::lock_guard lock(mutex_);
    return pid_;
}

int SpawnedToneOutput::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

bool SpawnedToneOutput::resting() const {
    std::lock_guard lock(mutex_);
    return state_ == State::resting;
}

}  // namespace grumwold
