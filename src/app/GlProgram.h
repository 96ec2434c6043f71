#pragma once

#include "app/GlApi.h"

#include <string>

namespace Desktop {

// A linked vertex and fragment shader pair. Compile and link errors are logged with the shader's log;
// such a program is invalid and draws nothing.
class GlProgram {
public:
    GlProgram(const char* name, const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return program_ != 0; }
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace Desktop
