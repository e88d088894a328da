#pragma once
// Drawing choices for a machine without a GPU. There, every GL call runs in Mesa's software
// rasterizer, which compiles each shader anew with LLVM: a composited first frame (the glass
// panels' blur above all) then waits seconds, and the layers and accelerated canvases hold
// hundreds of megabytes more than the CPU needs to draw the same page.

namespace corvanta::shell {

// True when no DRM render node under /dev/dri can be opened by this user: Mesa then has
// nothing but its software rasterizer.
bool gl_is_software_only();

}  // namespace corvanta::shell
