// Preloaded into a program under test: after each update of its window's pixels (which on X11
// returns once the server has taken them: SDL puts them with shared memory and waits with
// XSync), or each present of an SDL renderer (the path a user may choose), it writes "NANOSECONDS WINDOW" (CLOCK_MONOTONIC, the X window's id) as one line to the
// file descriptor named by KRIVON_PROBE_FD. Unless KRIVON_PROBE_EVERY is set it then ends the
// process: the start-up benchmark times only the first frame.
#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

void report(SDL_Window* window) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    unsigned long id = 0;
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) id = info.info.x11.window;
    const char* fd = std::getenv("KRIVON_PROBE_FD");
    if (fd) {
        char line[64];
        const int n = std::snprintf(line, sizeof line, "%lld %lu\n", now.tv_sec * 1000000000LL + now.tv_nsec, id);
        if (n > 0 && write(std::atoi(fd), line, static_cast<size_t>(n)) < 0) _exit(3);
    }
    if (!std::getenv("KRIVON_PROBE_EVERY")) _exit(0);
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = real(window);
    report(window);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
    static const auto real = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
    const int result = real(window, rects, count);
    report(window);
    return result;
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    report(SDL_RenderGetWindow(renderer));
}
