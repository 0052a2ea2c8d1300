#include "platform/sdl/RendererChoice.h"

#include <initializer_list>

#include <SDL_syswm.h>

namespace leap::sdl {

bool displayRendersDirectly(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // Mesa's drivers render directly through DRI3 or DRI2, NVIDIA's own through NV-GLX.
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    }
    return false;
#else
    (void)window;
    return true;
#endif
}

void preferSoftwareRendererWhereGlIsSoftware(SDL_Window* window) {
    if (displayRendersDirectly(window)) return;
    // Hints set here give way to the environment's, so a player's choice stands.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The window's pixels go straight to the display, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace leap::sdl
