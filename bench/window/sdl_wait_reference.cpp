// For reference beside the window: the least an SDL2 program with a window can
// do. It opens a 720 x 540 window, puts one white 9 x 16 cell in its corner
// through the window's own surface (straight onto the display, not through
// OpenGL), and then only waits in SDL_WaitEvent until the window is closed.
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("SDL reference: waiting", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 540, 0);
    if (!window) return 1;
    SDL_Event event;
    for (bool open = true; open && SDL_WaitEvent(&event);) {
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_Surface* surface = SDL_GetWindowSurface(window);
            if (!surface) return 1;
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            const SDL_Rect cell{0, 0, 9, 16};
            SDL_FillRect(surface, &cell, SDL_MapRGB(surface->format, 255, 255, 255));
            SDL_UpdateWindowSurface(window);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
