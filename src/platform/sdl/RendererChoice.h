#pragma once

#include <SDL.h>

namespace leap::sdl {

// Whether the window's display draws OpenGL on its own graphics hardware. A virtual or remote
// X server offers no direct rendering, and OpenGL there is a software rasterizer: a context
// that takes a tenth of a second to make and a thread per core for a small 2D picture. Not
// knowing (another video driver) counts as direct.
bool displayRendersDirectly(SDL_Window* window);

// Makes SDL's own software renderer draw a window whose display does not render directly, by
// the same hints a player may set: a renderer named in SDL_RENDER_DRIVER still wins.
void preferSoftwareRendererWhereGlIsSoftware(SDL_Window* window);

}  // namespace leap::sdl
