#include "platform/audio/sdl_tone_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/audio/sample_clock.hpp"
#include "platform/audio/sdl_library.hpp"
#include "platform/audio/tone_queue.hpp"

namespace grumwold {

namespace {

// What the keeper is called for.
constexpr int kRestCall = 1;
constexpr int kStopCall = 2;

void DiscardLog(void*, int, SDL_LogPriority, const char*) {}

// Keeps standard error closed while the sound libraries under SDL are set up:
// some of them (ALSA on a machine without a sound card) write there directly,
// which would land on the game's screen.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

// One opening of the device: its sample clock starts at zero.
struct SdlToneOutput::Session {
    Session(std::atomic<int>& keeper, std::uint64_t bufferSamples) : keeperCall(keeper), clock(bufferSamples) {}

    // The audio callback: renders the next buffer, and asks the keeper for a
    // rest once everything handed over has sounded and a run's gap has passed.
    void fill(std::int16_t* out, std::size_t count) {
        // Silenced: what was handed over before the mark goes unheard.
        if (const std::size_t mark = dropBefore.load(std::memory_order_acquire); mark != dropped) {
            while (queue.taken() < mark && queue.peek()) queue.pop();
            renderer.clear();
            dropped = mark;
        }
        bool took = false;
        while (renderer.hasRoom()) {
            const auto next = queue.peek();
            if (!next) break;
            renderer.schedule(*next);
            heardUntil = std::max(heardUntil, next->end);
            queue.pop();
            took = true;
        }
        renderer.render(out, count);
        const std::uint64_t position = renderer.position();
        taken.store(position, std::memory_order_release);
        if (took) restAsked = false;
        if (!restAsked && position >= heardUntil + kRestAfterSamples) {
            restAsked = true;
            keeperCall.fetch_or(kRestCall);
            keeperCall.notify_one();
        }
    }

    static void Fill(void* self, std::uint8_t* stream, int bytes) {
        static_cast<Session*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                          static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    }

    std::atomic<int>& keeperCall;
    // The game thread's, under the output's lock.
    SampleClock clock;
    std::uint64_t scheduledUntil = 0;
    ToneQueue queue;
    std::atomic<std::size_t> dropBefore{0};  // the tones pushed before this mark are dropped
    // The callback's own.
    std::size_t dropped = 0;
    ToneRenderer renderer;
    std::uint64_t heardUntil = 0;
    bool restAsked = false;
    std::atomic<std::uint64_t> taken{0};
};

SdlToneOutput::SdlToneOutput(std::string library) : library_(std::move(library)) {}

SdlToneOutput::~SdlToneOutput() {
    if (keeper_.joinable()) {
        keeperCall_.fetch_or(kStopCall);
        keeperCall_.notify_one();
        keeper_.join();
    }
    std::lock_guard lock(mutex_);
    if (state_ == State::open) closeDevice();
    sdl_.reset();
}

bool SdlToneOutput::open() {
    if (!sdl_) {
        sdl_ = SdlLibrary::Open(library_, failure_);
        if (!sdl_) return false;
        sdl_->LogSetOutputFunction(DiscardLog, nullptr);
        sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the host owns the signals
        sdl_->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Grumwold");
    }
    QuietStandardError quiet;
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure_ = sdl_->GetError();
        sdl_.reset();  // the output stays silent: nothing of SDL is needed any more
        return false;
    }
    auto session = std::make_unique<Session>(keeperCall_, kBufferSamples);
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = Session::Fill;
    want.userdata = session.get();
    SDL_AudioSpec have{};
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        failure_ = sdl_->GetError();
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        sdl_.reset();
        return false;
    }
    session->clock = SampleClock(have.samples);
    session_ = std::move(session);
    ++openings_;
    if (!keeper_.joinable()) keeper_ = std::thread([this] { keepDevice(); });
    sdl_->PauseAudioDevice(device_, 0);
    return true;
}

void SdlToneOutput::closeDevice() {
    sdl_->CloseAudioDevice(device_);  // the callback has returned for good after this
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
    takenBefore_ += session_->taken.load(std::memory_order_acquire);
    runsBefore_ += session_->clock.anchors();
    session_.reset();
    device_ = 0;
}

void SdlToneOutput::rest() {
    const bool stopped = deviceStopped();
    closeDevice();
    // The device let go, SDL goes too: the next tone loads it again.
    sdl_.reset();
    state_ = stopped ? State::failed : State::resting;
    if (stopped) failure_ = "the sound device stopped";
}

void SdlToneOutput::keepDevice() {
    for (;;) {
        keeperCall_.wait(0);
        const int call = keeperCall_.exchange(0);
        if (call & kStopCall) return;
        std::lock_guard lock(mutex_);
        // A tone handed over since the callback asked keeps the device open.
        if (state_ == State::open &&
            session_->taken.load(std::memory_order_acquire) >= session_->scheduledUntil + kRestAfterSamples) {
            rest();
            if (whenRested_) whenRested_(state_ == State::resting);
        }
    }
}

bool SdlToneOutput::deviceStopped() const { return sdl_->GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING; }

void SdlToneOutput::tone(int hz, Micros start, Micros length, Micros now) {
    std::lock_guard lock(mutex_);
    if (state_ == State::closed || state_ == State::resting) state_ = open() ? State::open : State::failed;
    if (state_ != State::open || deviceStopped()) return;
    Session& session = *session_;
    const auto placed = session.clock.place(hz, start, length, now, session.taken.load(std::memory_order_acquire));
    if (!placed || !session.queue.push(*placed)) return;
    session.scheduledUntil = placed->end;
    scheduledUntil_ = takenBefore_ + placed->end;
}

void SdlToneOutput::silence() {
    std::lock_guard lock(mutex_);
    if (state_ != State::open || !session_) return;
    Session& session = *session_;
    session.clock.forget();
    session.dropBefore.store(session.queue.pushed(), std::memory_order_release);
    session.scheduledUntil = session.taken.load(std::memory_order_acquire);
    scheduledUntil_ = takenBefore_ + session.scheduledUntil;
}

bool SdlToneOutput::audible() const {
    std::lock_guard lock(mutex_);
    return state_ == State::resting || (state_ == State::open && !deviceStopped());
}

bool SdlToneOutput::opened() const {
    std::lock_guard lock(mutex_);
    return openings_ > 0;
}

bool SdlToneOutput::resting() const {
    std::lock_guard lock(mutex_);
    return state_ == State::resting;
}

int SdlToneOutput::openings() const {
    std::lock_guard lock(mutex_);
    return openings_;
}

std::string SdlToneOutput::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

std::uint64_t SdlToneOutput::samplesTaken() const {
    std::lock_guard lock(mutex_);
    return takenBefore_ + (session_ ? session_->taken.load(std::memory_order_acquire) : 0);
}

std::uint64_t SdlToneOutput::scheduledUntil() const {
    std::lock_guard lock(mutex_);
    return scheduledUntil_;
}

int SdlToneOutput::runs() const {
    std::lock_guard lock(mutex_);
    return runsBefore_ + (session_ ? session_->clock.anchors() : 0);
}

}  // namespace grumwold
