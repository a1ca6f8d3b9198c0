#pragma once
// OpenGL entry points. Only the renderer's own translation units include this, so the rest of
// the engine and the game stay free of desktop-only GL.
#ifdef __EMSCRIPTEN__
// WebGL 2 (OpenGL ES 3.0). It has no compute programs or image units: the image device asks for
// GL 4.3 before it uses them, so the stand-ins below are never reached; they keep the calls
// compiling in one renderer for both targets.
#include <GLES3/gl3.h>
#define GL_COMPUTE_SHADER 0x91B9
#define GL_TEXTURE_FETCH_BARRIER_BIT 0x00000008
#define GL_SHADER_IMAGE_ACCESS_BARRIER_BIT 0x00000020
#define GL_FRAMEBUFFER_BARRIER_BIT 0x00000400
#define GL_ALL_BARRIER_BITS 0xFFFFFFFF
#define GL_READ_WRITE 0x88BA
inline void glDispatchCompute(GLuint, GLuint, GLuint) {}
inline void glMemoryBarrier(GLbitfield) {}
inline void glBindImageTexture(GLuint, GLuint, GLint, GLboolean, GLint, GLenum, GLenum) {}
// ES has only the plural form.
inline void glDrawBuffer(GLenum buffer) {
  glDrawBuffers(1, &buffer);
}
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
