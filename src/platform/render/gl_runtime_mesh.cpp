// Meshes game code builds at run time: uploaded into dynamic buffers when their version
// moves on, into the space the buffers already have unless the mesh outgrew it.
#include "platform/render/gl_api.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/render/gl_backend.hpp"
#include "platform/render/runtime_mesh.hpp"

namespace bayline::render::gl {

namespace {

// Room for `bytes`, grown by half again so a mesh that grows a little each frame does not
// reallocate each frame.
std::size_t grownCapacity(std::size_t current, std::size_t bytes) {
    if (bytes <= current) return current;
    return std::max(bytes, current + current / 2);
}

// The buffer is given fresh storage of its capacity before each fill, so the driver need
// not wait for last frame's draws that still read the old contents.
void fill(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    capacity = grownCapacity(capacity, bytes);
    if (capacity == 0) return;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

const GpuMesh& Backend::runtimeMeshFor(const std::shared_ptr<const RuntimeMesh>& mesh) {
    GpuRuntimeMesh& entry = runtimeMeshes_[mesh.get()];
    // A new mesh at a freed one's address starts its versions again: the weak pointer tells them apart.
    if (entry.source.lock() != mesh) {
        entry = GpuRuntimeMesh{};
        entry.source = mesh;
    }
    if (entry.version != mesh->version()) {
        entry.version = mesh->version();
        uploadRuntimeMesh(entry.mesh, *mesh);
    }
    return entry.mesh;
}

void Backend::uploadRuntimeMesh(GpuMesh& gpu, const RuntimeMesh& mesh) {
    ++runtimeMeshUploads_;
    gpu.indexCount = static_cast<int>(mesh.indices().size());
    gpu.bounds = mesh.bounds();
    gpu.vertexColors = true;
    if (!gpu.vao) {
        gpu.vao = makeVertexArray();
        gpu.vertices = makeBuffer();
        gpu.indices = makeBuffer();
        glBindVertexArray(gpu.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
        const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(RuntimeVertex), reinterpret_cast<void*>(offset));
        };
        attribute(0, 3, offsetof(RuntimeVertex, position));
        attribute(1, 3, offsetof(RuntimeVertex, normal));
        attribute(2, 2, offsetof(RuntimeVertex, uv));
        attribute(3, 4, offsetof(RuntimeVertex, color));
    } else {
        glBindVertexArray(gpu.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    }
    // The element buffer is the vertex array's own: bound with it above.
    fill(GL_ARRAY_BUFFER, gpu.vertexCapacity, mesh.vertices().data(), mesh.vertices().size() * sizeof(RuntimeVertex));
    fill(GL_ELEMENT_ARRAY_BUFFER, gpu.indexCapacity, mesh.indices().data(), mesh.indices().size() * sizeof(std::uint32_t));
    glBindVertexArray(0);
}

}  // namespace bayline::render::gl
