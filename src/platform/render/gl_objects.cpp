/*
 * Creates and frees the OpenGL objects behind the move-only owners, and turns shader source into
 * linked programs. buildProgram sends both stages through one compile helper, which puts the
 * header for the current kind of context in front, then links them into an owned program. A
 * failure comes back as an error carrying the driver's log.
 */
#include "platform/render/gl_api.hpp"

#include "platform/render/gl_objects.hpp"

#include <fmt/format.h>

namespace bayline::render::gl {

// Each kind needs its own GL delete call, hence one specialization per kind. An empty or
// moved-from owner holds 0 and makes no GL call, so resetting it twice does no harm.
template <>
void Object<Kind::Buffer>::reset() {
    if (name_) glDeleteBuffers(1, &name_);
    name_ = 0;
}
template <>
void Object<Kind::VertexArray>::reset() {
    if (name_) glDeleteVertexArrays(1, &name_);
    name_ = 0;
}
template <>
void Object<Kind::Texture>::reset() {
    if (name_) glDeleteTextures(1, &name_);
    name_ = 0;
}
template <>
void Object<Kind::Framebuffer>::reset() {
    if (name_) glDeleteFramebuffers(1, &name_);
    name_ = 0;
}
template <>
void Object<Kind::Renderbuffer>::reset() {
    if (name_) glDeleteRenderbuffers(1, &name_);
    name_ = 0;
}
template <>
void Object<Kind::Program>::reset() {
    if (name_) glDeleteProgram(name_);
    name_ = 0;
}

Buffer makeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}
VertexArray makeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}
TextureObject makeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return TextureObject(n);
}
Framebuffer makeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}
Renderbuffer makeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return Renderbuffer(n);
}

bool isEs() { return contextIsEs(); }

namespace {

// GLSL wants the version line before any other code, so this goes in front of the defines and the
// body. ES fragment shaders have no default precision for floats or shadow samplers, so it is set
// here.
std::string header() {
    if (isEs())
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// On success the caller gets a bare shader name and must delete it; on failure the shader is
// deleted here.
Result<GLuint> compile(std::string_view program, GLenum stage, std::string_view body) {
    const std::string source = header() + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null and is 0 when there is no log, so at least one
    // character is kept. Formatting through c_str() drops the null from the message.
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, info.data());
    glDeleteShader(shader);
    return Error{fmt::format("shader \"{}\" ({}) does not compile: {}", program,
                             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info.c_str())};
}

}  // namespace

Result<Program> buildProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    auto vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    if (!vs) return Error{vs.error()};
    auto fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        // The vertex shader is a bare name without an owner, so this early return has to free it.
        glDeleteShader(vs.value());
        return Error{fs.error()};
    }
    Program program(glCreateProgram());
    glAttachShader(program.get(), vs.value());
    glAttachShader(program.get(), fs.value());
    glLinkProgram(program.get());
    // Deleting an attached shader only marks it; GL frees it when the program goes. The program
    // itself has an owner, so the failed link below needs no clean-up.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program.get(), length, nullptr, info.data());
    return Error{fmt::format("shader \"{}\" does not link: {}", name, info.c_str())};
}

}  // namespace bayline::render::gl
