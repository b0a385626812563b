/*
 * Loads SDL2 at run time and fills a table of function pointers from it, all or nothing. Open
 * probes whether the process already has the library, then takes its own handle and resolves each
 * name through Resolve. The destructor uses the probe's answer to decide whether SDL_Quit runs
 * before that handle is closed.
 */
#include "platform/audio/sdl_library.hpp"

#include <dlfcn.h>

#include <cstring>

namespace grumwold {

namespace {

// dlsym's untyped address as the function type the header declares.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& failure) {
    void* address = dlsym(handle, name);
    if (address == nullptr) {
        failure = std::string("no ") + name + " in the SDL2 library";
        return false;
    }
    // Copied as bytes, since C++ does not promise a cast from an object pointer to a function
    // pointer; that needs equal sizes.
    static_assert(sizeof(Function) == sizeof(address));
    std::memcpy(&function, &address, sizeof function);
    return true;
}

}  // namespace

std::unique_ptr<SdlLibrary> SdlLibrary::Open(const std::string& name, std::string& failure) {
    // A program that has SDL2 itself (the window) keeps it running: only
    // what this opening added is let go again.
    void* already = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing, but still counts a reference when it finds the library, so the
    // probe's own is given back here.
    if (already != nullptr) dlclose(already);
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        failure = why != nullptr ? why : "cannot load " + name;
        return nullptr;
    }
    std::unique_ptr<SdlLibrary> library(new SdlLibrary);
    SdlLibrary& l = *library;
    l.handle_ = handle;
    l.ownLoad_ = already == nullptr;
    // Stops at the first missing name, so failure tells of that one and later pointers stay null.
    const bool complete = Resolve(handle, "SDL_GetError", l.GetError, failure) &&
                          Resolve(handle, "SDL_SetHint", l.SetHint, failure) &&
                          Resolve(handle, "SDL_LogSetOutputFunction", l.LogSetOutputFunction, failure) &&
                          Resolve(handle, "SDL_InitSubSystem", l.InitSubSystem, failure) &&
                          Resolve(handle, "SDL_QuitSubSystem", l.QuitSubSystem, failure) &&
                          Resolve(handle, "SDL_OpenAudioDevice", l.OpenAudioDevice, failure) &&
                          Resolve(handle, "SDL_CloseAudioDevice", l.CloseAudioDevice, failure) &&
                          Resolve(handle, "SDL_PauseAudioDevice", l.PauseAudioDevice, failure) &&
                          Resolve(handle, "SDL_GetAudioDeviceStatus", l.GetAudioDeviceStatus, failure) &&
                          Resolve(handle, "SDL_Quit", l.Quit, failure);
    if (!complete) {
        l.Quit = nullptr;  // nothing of it has run yet: closed, no more
        return nullptr;
    }
    return library;
}

SdlLibrary::~SdlLibrary() {
    // SDL_Quit's code lies in the library, so it must run before dlclose.
    if (ownLoad_ && Quit != nullptr) Quit();
    dlclose(handle_);
}

}  // namespace grumwold
