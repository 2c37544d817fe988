// Preloaded into a program under test: at its first SDL_RenderPresent, after the frame has gone to
// the screen, it writes the CLOCK_MONOTONIC time in nanoseconds to the file descriptor named by
// KRIVON_PROBE_FD and ends the process.
#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd = std::getenv("KRIVON_PROBE_FD");
    if (fd) {
        char line[32];
        const int n = std::snprintf(line, sizeof line, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
        if (n > 0 && write(std::atoi(fd), line, static_cast<size_t>(n)) < 0) _exit(3);
    }
    _exit(0);
}
