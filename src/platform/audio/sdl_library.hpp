#pragma once
// SDL2's audio functions, taken from the library at run time: a game that plays
// no tune never loads SDL2, nor the fifty libraries under it. Built against
// SDL2's headers, so each function keeps its declared type.
#include <SDL.h>

#include <memory>
#include <string>

namespace grumwold {

class SdlLibrary {
public:
    // Opens the named library (the one already loaded, in a program linked with
    // it) and resolves every function below. Nothing, with the reason in
    // failure, when the library or one of its functions is missing.
    static std::unique_ptr<SdlLibrary> Open(const std::string& name, std::string& failure);

    // The library stays loaded for the rest of the process: the sound backends
    // under SDL leave code of theirs behind (atexit handlers, thread-local
    // destructors) that must still be there when the process ends.
    ~SdlLibrary() = default;
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_LogSetOutputFunction) LogSetOutputFunction = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus = nullptr;

private:
    SdlLibrary() = default;
};

}  // namespace grumwold
