#include "platform/audio/sdl_tone_output.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace grumwold {

namespace {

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

SdlToneOutput::~SdlToneOutput() {
    if (state_ != State::open) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlToneOutput::open() {
    SDL_LogSetOutputFunction(DiscardLog, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal host owns the signals
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Grumwold");
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure_ = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        failure_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    clock_ = SampleClock(have.samples);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlToneOutput::tone(int hz, Micros start, Micros length, Micros now) {
    if (state_ == State::closed) state_ = open() ? State::open : State::failed;
    if (!audible()) return;
    const auto placed = clock_.place(hz, start, length, now, samplesTaken());
    if (!placed) return;
    if (queue_.push(*placed)) scheduledUntil_ = placed->end;
}

bool SdlToneOutput::audible() const {
    return state_ == State::open && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING;
}

void SdlToneOutput::fill(std::int16_t* out, std::size_t count) {
    while (renderer_.hasRoom()) {
        const auto next = queue_.peek();
        if (!next) break;
        renderer_.schedule(*next);
        queue_.pop();
    }
    renderer_.render(out, count);
    taken_.store(renderer_.position(), std::memory_order_release);
}

void SdlToneOutput::Fill(void* self, std::uint8_t* stream, int bytes) {
    static_cast<SdlToneOutput*>(self)->fill(reinterpret_cast<std::int16_t*>(stream),
                                            static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

}  // namespace grumwold
