#pragma once
// The OpenGL 3.3 core entry points, linked directly (Mesa exports them; no loader needed), and the
// shader program helper of the passes in this folder.

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <string>

namespace ks::gl {

// Compiles and links a program from vertex and fragment sources; 0 and a reason on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace ks::gl
