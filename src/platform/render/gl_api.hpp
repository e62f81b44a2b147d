#pragma once
// The OpenGL entry points the renderer calls; every gl_*.cpp includes this first, and no
// other GL header. On the desktop libepoxy loads them for whichever context the window
// got (OpenGL 3.3 core, or OpenGL ES 3.0). In the browser the context is WebGL 2, which
// is OpenGL ES 3.0, and emscripten's ES 3.0 headers name its functions directly.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace bayline::render {

// Whether the current context is OpenGL ES (shaders then take the ES version header).
inline bool contextIsEs() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

}  // namespace bayline::render
