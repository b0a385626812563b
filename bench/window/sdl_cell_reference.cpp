// For reference beside the window in level 1: an SDL2 program that puts one
// 9 x 16 cell into its 720 x 540 window 18.2 times a second (the PC timer's
// rate, level 1's frame rate), each time only that cell presented, through the
// window's own surface; between cells it sleeps in SDL_WaitEventTimeout.
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("SDL reference: a cell a frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 540, 0);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frame = frequency * 10 / 182;  // 1 / 18.2 s
    Uint64 next = SDL_GetPerformanceCounter() + frame;
    bool lit = false;
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= next) {
            surface = SDL_GetWindowSurface(window);
            if (!surface) return 1;
            // The cell in the corner, white and black in turn.
            lit = !lit;
            const Uint8 level = lit ? 255 : 0;
            const SDL_Rect cell{0, 0, 9, 16};
            SDL_FillRect(surface, &cell, SDL_MapRGB(surface->format, level, level, level));
            SDL_UpdateWindowSurfaceRects(window, &cell, 1);
            next += frame;
            continue;
        }
        const int ms = static_cast<int>((next - now) * 1000 / frequency) + 1;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, ms) && event.type == SDL_QUIT) break;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
