#pragma once
// Desktop OpenGL entry points. Only the renderer's own translation units include this, so the
// rest of the engine and the game stay free of desktop-only GL.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
