#pragma once
// Move-only owners of OpenGL objects, for the GL backend's files only. Names are plain
// unsigned ints here so this header needs no GL header; the deleters live in
// gl_objects.cpp. Every object must go while its context is current.
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/result.hpp"

namespace bayline::render::gl {

enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

template <Kind K>
class Object {
public:
    Object() = default;
    explicit Object(unsigned name) : name_(name) {}
    ~Object() { reset(); }
    Object(Object&& o) noexcept : name_(std::exchange(o.name_, 0u)) {}
    Object& operator=(Object&& o) noexcept {
        if (this != &o) {
            reset();
            name_ = std::exchange(o.name_, 0u);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] unsigned get() const { return name_; }
    [[nodiscard]] explicit operator bool() const { return name_ != 0; }
    void reset();

private:
    unsigned name_ = 0;
};

using Buffer = Object<Kind::Buffer>;
using VertexArray = Object<Kind::VertexArray>;
using TextureObject = Object<Kind::Texture>;
using Framebuffer = Object<Kind::Framebuffer>;
using Renderbuffer = Object<Kind::Renderbuffer>;
using Program = Object<Kind::Program>;

[[nodiscard]] Buffer makeBuffer();
[[nodiscard]] VertexArray makeVertexArray();
[[nodiscard]] TextureObject makeTexture();
[[nodiscard]] Framebuffer makeFramebuffer();
[[nodiscard]] Renderbuffer makeRenderbuffer();

// Compiles and links a program from sources written for GLSL 3.30 core and GLSL ES 3.00:
// the version line (and ES precision defaults) are put in front here. The error names
// the program and carries the driver's log.
[[nodiscard]] Result<Program> buildProgram(std::string_view name, std::string_view vertexSource,
                                           std::string_view fragmentSource);

// True on OpenGL ES (the shader header and a few limits differ).
[[nodiscard]] bool isEs();

}  // namespace bayline::render::gl
