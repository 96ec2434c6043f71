/*
 * Turns two GLSL sources into one linked program, held as a GL handle that stays zero on failure.
 * The constructor compiles both stages, links them only if both succeeded, and gives up the shader
 * objects either way; the destructor deletes the program. All of this needs a current GL context,
 * destruction included.
 */
#include "app/GlProgram.h"

#include "platform/io/Log.h"

#include <string_view>
#include <vector>

namespace Desktop {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // A reported length of 0 still gets one zeroed byte, so the text below ends properly and reads
    // as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

#ifdef __EMSCRIPTEN__
// The shaders are written for GLSL 3.30; WebGL 2's GLSL ES 3.00 takes them with its own first line.
std::string ForThisGl(const std::string& source) {
    constexpr std::string_view kDesktop = "#version 330 core\n";
    if (!source.starts_with(kDesktop)) return source;
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n" + source.substr(kDesktop.size());
}
#else
const std::string& ForThisGl(const std::string& source) { return source; }
#endif

GLuint Compile(const char* name, GLenum stage, const std::string& glsl) {
    const GLuint shader = glCreateShader(stage);
    // In the web build this binds to a temporary, which the reference keeps alive to the end of
    // the function; `text` points into it.
    const std::string& source = ForThisGl(glsl);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Engine::Log::Error("Shader {} ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                           InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages have been compiled by now, so one attempt logs the errors of both.
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = GL_FALSE;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            Engine::Log::Error("Shader {} does not link: {}", name, InfoLog(program_, true));
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // After a successful link this only marks the shaders for deletion: GL keeps an attached
    // shader until its program is gone.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

}  // namespace Desktop
