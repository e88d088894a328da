#pragma once
// Drawing choices for a machine without a GPU. There, every GL call runs in Mesa's software
// rasterizer, which compiles each shader anew with LLVM: painting the page's tiles and its
// canvases through GL then costs seconds at start-up and hundreds of megabytes of textures,
// where the CPU paints them in a fraction of that. Composition itself still goes through GL.
// It never changes a choice the user made in the environment.

namespace corvanta::shell {

// True when no DRM render node under /dev/dri can be opened by this user: Mesa then has
// nothing but its software rasterizer.
bool gl_is_software_only();

// With software GL: WebKit paints its tiles on the CPU (WEBKIT_SKIA_ENABLE_CPU_RENDERING),
// unless the environment already says otherwise. Call before anything starts a thread or
// a web process: the web process inherits the environment.
void prefer_cpu_painting_without_gpu();

}  // namespace corvanta::shell
