#pragma once

// The OpenGL the renderers draw with: desktop OpenGL 3.3 through libepoxy, or WebGL 2 (OpenGL ES 3.0)
// in the web build; they use only what the two share.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
