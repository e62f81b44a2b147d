/*
 * Checks mesh geometry from two sources: built-in primitives and OBJ text read from disk. Each
 * primitive case carries the bounds its mesh must have, and the test then walks the indices in
 * threes to compare winding with the normals. The OBJ tests write a small file through their
 * fixture, load it, and look at the vertices or the error.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/mesh_data.hpp"
#include "support/temp_dir.hpp"

namespace bayline::render {
namespace {

struct PrimitiveCase {
    Primitive primitive;
    glm::vec3 min, max;
};
class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, HaveTheirSizeAndFaceOutwards) {
    const PrimitiveCase& c = GetParam();
    const MeshData mesh = makePrimitive(c.primitive);
    // The walk below reads i, i + 1 and i + 2, so it needs a multiple of three. An empty list
    // would pass that check, hence this one first.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    const Bounds b = mesh.bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], c.min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(b.max[i], c.max[i], 1e-4f) << "axis " << i;
    }
    int triangles = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& v1 = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& v2 = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(v1.position - a.position, v2.position - a.position);
        // The cross product's length is twice the triangle's area; normalising a zero one below
        // would give NaN, which fails every comparison.
        if (glm::length(face) < 1e-8f) continue;   // the poles' degenerate triangles
        ++triangles;
        // Anticlockwise seen from where the normals point, and pointing away from the middle
        // (the centre line for the round bodies).
        EXPECT_GT(glm::dot(face, a.normal), 0.0f) << "triangle " << i / 3;
        const glm::vec3 centroid = (a.position + v1.position + v2.position) / 3.0f;
        // For the flat shapes centroid - axis works out as a.normal, since a sheet has no inside
        // to point away from.
        const glm::vec3 axis = c.primitive == Primitive::Plane || c.primitive == Primitive::Quad ? centroid - a.normal : glm::vec3(0.0f);
        EXPECT_GT(glm::dot(centroid - axis, glm::normalize(face)), -1e-4f) << "triangle " << i / 3;
    }
    EXPECT_GT(triangles, 1);
    for (const Vertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

// The test name is looked up by the enumerator's value, so the name table has to keep the enum's
// order.
INSTANTIATE_TEST_SUITE_P(Shapes, Primitives,
                         ::testing::Values(PrimitiveCase{Primitive::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{Primitive::Plane, {-5, 0, -5}, {5, 0, 5}},
                                           PrimitiveCase{Primitive::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                                           PrimitiveCase{Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           PrimitiveCase{Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}),
                         [](const auto& info) { return std::string(EnumNames<Primitive>::entries[static_cast<int>(info.param.primitive)].second); });

class ObjFiles : public ::testing::Test {
protected:
    // The stream is a temporary, closed at the end of its statement, so the text is written out
    // before a loader gets the path. Each call overwrites the same file.
    std::filesystem::path write(const std::string& text) {
        const auto file = dir.path() / "model.obj";
        std::ofstream(file) << text;
        return file;
    }
    test::TempDir dir;
};

// In the last corner, -1/4/1, the -1 counts back from the newest vertex and so means vertex 4.
TEST_F(ObjFiles, AQuadBecomesTwoTrianglesMirroredIntoTheLeftHandedWorld) {
    // A unit square in x/y facing +z in the file's right-handed space.
    auto mesh = loadObjFile(write("# square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                  "vn 0 0 1\nf 1/1/1 2/2/1 3/3/1 -1/4/1\n"));
    ASSERT_TRUE(mesh) << mesh.error();
    EXPECT_EQ(mesh.value().indices.size(), 6u);
    const Bounds b = mesh.value().bounds();
    EXPECT_FLOAT_EQ(b.min.x, -1.0f);   // x flips
    EXPECT_FLOAT_EQ(b.max.x, 0.0f);
    for (const Vertex& v : mesh.value().vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, 1));
    const auto& m = mesh.value();
    // Once x flips, corners 1, 2 and 3 lie at (0,0), (-1,0) and (-1,1), and in that order their
    // cross product has z = -1. The loader has to reverse the winding as well to keep the face on
    // its normal's side.
    const glm::vec3 face = glm::cross(m.vertices[m.indices[1]].position - m.vertices[m.indices[0]].position,
                                      m.vertices[m.indices[2]].position - m.vertices[m.indices[0]].position);
    EXPECT_GT(face.z, 0.0f);
}

TEST_F(ObjFiles, FacesWithoutNormalsGetTheirFaceNormal) {
    // Edges (0,0,1) and (1,0,0) have the cross product (0,1,0), so the normal points up.
    auto mesh = loadObjFile(write("v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 3 2\n"));   // anticlockwise seen from above
    ASSERT_TRUE(mesh) << mesh.error();
    for (const Vertex& v : mesh.value().vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
}

TEST_F(ObjFiles, BadFilesAreRefusedWithFileAndLine) {
    struct Bad {
        const char* text;
        const char* message;
    };
    // The faceless file has no single line to blame, so its expected fragment names none.
    for (const Bad& bad : {Bad{"v 0 0 0\nv 1 0 0\nf 1 2 7\n", "model.obj:3: face corner \"7\""},
                           Bad{"v 0 0\n", "model.obj:1: expected three numbers"},
                           Bad{"v 0 0 0\nv 1 0 0\nf 1 2\n", "model.obj:3: a face needs"},
                           Bad{"# nothing\nv 0 0 0\n", "holds no faces"}}) {
        auto mesh = loadObjFile(write(bad.text));
        ASSERT_FALSE(mesh) << bad.text;
        EXPECT_NE(mesh.error().find(bad.message), std::string::npos) << mesh.error();
    }
    EXPECT_FALSE(loadObjFile(dir.path() / "absent.obj"));
}

}  // namespace
}  // namespace bayline::render
