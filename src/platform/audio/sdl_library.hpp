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

    // Lets the library go: SDL quits (when the program did not have SDL2 of
    // its own before) and the library is closed, so that it and the libraries
    // under it leave the process, as far as they allow (a library marked not
    // to be unloaded stays). Nothing of it may run any more.
    ~SdlLibrary();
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
    decltype(&SDL_Quit) Quit = nullptr;

private:
    SdlLibrary() = default;

    void* handle_ = nullptr;
    bool ownLoad_ = false;  // the program had no SDL2 before: this opening loaded it
};

}  // namespace grumwold
