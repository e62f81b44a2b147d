// Meshes built at run time: each change raises the version the drawing backend uploads
// by, and a mesh whose indices do not make triangles of its vertices is refused whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/runtime_mesh.hpp"

namespace bayline::render {
namespace {

const std::vector<RuntimeVertex> kQuad{{{0, 0, 0}}, {{2, 0, 0}}, {{2, 0, 3}}, {{0, 1, 3}}};
const std::vector<std::uint32_t> kTwoTriangles{0, 2, 1, 0, 3, 2};

TEST(RuntimeMesh, EachChangeRaisesTheVersionAndTheBoundsFollowTheVertices) {
    RuntimeMesh mesh("strip");
    EXPECT_TRUE(mesh.empty());
    const std::uint64_t first = mesh.version();
    ASSERT_TRUE(mesh.set(kQuad, kTwoTriangles));
    EXPECT_GT(mesh.version(), first);
    EXPECT_FALSE(mesh.empty());
    EXPECT_EQ(mesh.bounds().min, glm::vec3(0, 0, 0));
    EXPECT_EQ(mesh.bounds().max, glm::vec3(2, 1, 3));

    const std::uint64_t filled = mesh.version();
    mesh.clear();
    EXPECT_GT(mesh.version(), filled);
    EXPECT_TRUE(mesh.empty());
    EXPECT_TRUE(mesh.vertices().empty());
}

struct RefusedCase {
    const char* name;
    std::vector<std::uint32_t> indices;
    const char* says;
};
class RefusedRuntimeMesh : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedRuntimeMesh, IsRefusedWithItsNameAndLeavesTheMeshAsItWas) {
    RuntimeMesh mesh("skid marks of Car/FrontLeft");
    ASSERT_TRUE(mesh.set(kQuad, kTwoTriangles));
    const std::uint64_t version = mesh.version();
    auto r = mesh.set(kQuad, GetParam().indices);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("skid marks of Car/FrontLeft"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(GetParam().says), std::string::npos) << r.error();
    EXPECT_EQ(mesh.version(), version);
    EXPECT_EQ(mesh.indices(), kTwoTriangles);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRuntimeMesh,
                         ::testing::Values(RefusedCase{"PartTriangle", {0, 1, 2, 0}, "not whole triangles"},
                                           RefusedCase{"IndexPastTheVertices", {0, 1, 4}, "index 2 names vertex 4"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A renderer meant for a run-time mesh names none in its scene data.
TEST(RuntimeMesh, AnEmptyMeshNameIsNoMeshAndNoError) {
    EXPECT_EQ(checkMeshName("", std::filesystem::temp_directory_path()), std::nullopt);
}

}  // namespace
}  // namespace bayline::render
