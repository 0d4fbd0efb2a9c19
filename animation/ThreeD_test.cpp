/*
 * Checks the integer 3D model through results worked out by hand. Vertices go into a probe shape
 * or a fixed cube, one of the three Rotate calls turns and projects them, and the tests read the
 * transformed vertices and screen points, or fetch a face's polygon and pass it to the visibility
 * test. Points exist only after a rotation, so each test rotates before it looks at them. The grey
 * shades and the out-of-range cases are tested on their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ThreeD.h"

namespace {

// A shape of chosen vertices, with its results in view.
struct TProbe : T3DShape {
    // Braces around vertices pick this constructor, and empty braces give a shape with no
    // vertices. No faces are added, so a probe suits vertex and projection checks but not
    // GetFacePoints.
    explicit TProbe(std::initializer_list<TVertex> vertices) {
        for (const TVertex& v : vertices) AddVertex(v);
    }
    using T3DShape::FPoints;
    using T3DShape::FTransformed;
};

// The cuboid every caller draws the mould with, round the origin.
struct TCube : TCuboid {
    TCube() : TCuboid(-36, 36, 36, 36, -36, -36) {}
    using T3DShape::FPoints;
    using T3DShape::FTransformed;
};

using TRotate = void (T3DShape::*)(int, int, int);
// Pointers to members let one loop run the same check through all three orders.
const struct {
    const char* Name;
    TRotate Rotate;
} kOrders[] = {{"XYZ", &T3DShape::RotateXYZ}, {"YXZ", &T3DShape::RotateYXZ}, {"ZXY", &T3DShape::RotateZXY}};

// Cross product of the two edges that meet at the second point, negative when the points run
// clockwise on the screen: (0,0), (10,0), (10,10) gives -100. The first factor of each product is
// widened so that the multiplication is done in 64 bits.
int64_t Cross(const TPtArray& p) {
    return int64_t(p[0].X - p[1].X) * (p[2].Y - p[1].Y) - int64_t(p[0].Y - p[1].Y) * (p[2].X - p[1].X);
}

TEST(ThreeD, NoRotationLeavesTheCuboidAndProjectsItInPerspective) {
    for (const auto& order : kOrders) {
        SCOPED_TRACE(order.Name);
        TCube cube;
        (cube.*order.Rotate)(0, 0, 0);
        const TVertex corners[8] = {{-36, 36, 36},  {-36, -36, 36},  {36, -36, 36},  {36, 36, 36},
                                    {-36, 36, -36}, {-36, -36, -36}, {36, -36, -36}, {36, 36, -36}};
        // An assertion that ends the test here keeps the indexing below within the vector.
        ASSERT_EQ(cube.FTransformed.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(cube.FTransformed[i], corners[i]) << "vertex " << i;
        // Near corners spread out (k = 1000 / 964), far ones draw in (1000 / 1036).
        EXPECT_EQ(cube.FPoints[0], Point(-37, 37));
        // 36 * 1000 / 1036 is 34.7, which rounds to 35; the near corner's 36 * 1000 / 964 is 37.3,
        // hence 37.
        EXPECT_EQ(cube.FPoints[4], Point(-35, 35));
    }
}

// The axis named first is applied first. For (10, 20, 30) with x and y at 90, XYZ goes through
// (10, 30, -20) to (20, 30, 10), while YXZ goes through (-30, 20, 10) to (-30, 10, -20).
TEST(ThreeD, RotationsTurnEachVertexByTheirSignConventionAndOrder) {
    struct Case {
        const char* What;
        TRotate Rotate;
        int AX, AY, AZ;
        TVertex From, To;
    } cases[] = {
        // About z a point right of the origin moves down: clockwise on the screen.
        {"z 90", &T3DShape::RotateXYZ, 0, 0, 90, {10, 0, 0}, {0, 10, 0}},
        {"z 90", &T3DShape::RotateXYZ, 0, 0, 90, {0, 10, 0}, {-10, 0, 0}},
        // About x a point below the origin moves away from the viewer.
        {"x 90", &T3DShape::RotateXYZ, 90, 0, 0, {0, 10, 0}, {0, 0, -10}},
        {"x 90", &T3DShape::RotateXYZ, 90, 0, 0, {0, 0, 10}, {0, 10, 0}},
        // About y a point right of the origin moves towards the viewer.
        {"y 90", &T3DShape::RotateXYZ, 0, 90, 0, {10, 0, 0}, {0, 0, 10}},
        {"y 90", &T3DShape::RotateXYZ, 0, 90, 0, {0, 0, 10}, {-10, 0, 0}},
        // The same angles in another order give another vertex.
        {"XYZ 90 90 0", &T3DShape::RotateXYZ, 90, 90, 0, {10, 20, 30}, {20, 30, 10}},
        {"YXZ 90 90 0", &T3DShape::RotateYXZ, 90, 90, 0, {10, 20, 30}, {-30, 10, -20}},
        {"XYZ 30 45 60", &T3DShape::RotateXYZ, 30, 45, 60, {10, 20, 30}, {-30, 12, 18}},
        {"YXZ 30 45 60", &T3DShape::RotateYXZ, 30, 45, 60, {10, 20, 30}, {-34, 3, 14}},
        {"ZXY 30 45 60", &T3DShape::RotateZXY, 30, 45, 60, {10, 20, 30}, {-20, 31, 3}},
        // Whole turns and negative angles.
        {"x -90", &T3DShape::RotateXYZ, -90, 0, 0, {0, 10, 0}, {0, 0, 10}},
        {"x 360", &T3DShape::RotateXYZ, 360, 0, 0, {7, -11, 13}, {7, -11, 13}},
    };
    for (const Case& c : cases) {
        // Several cases share a label, so the trace adds the vertex to tell them apart.
        SCOPED_TRACE(std::string(c.What) + " on (" + std::to_string(c.From.X) + ", " + std::to_string(c.From.Y) +
                     ", " + std::to_string(c.From.Z) + ")");
        TProbe shape{c.From};
        (shape.*c.Rotate)(c.AX, c.AY, c.AZ);
        ASSERT_EQ(shape.FTransformed.size(), 1u);
        EXPECT_EQ(shape.FTransformed[0], c.To);
    }
}

TEST(ThreeD, EachRotationStartsAgainFromTheUnrotatedVertices) {
    TProbe shape{{10, 20, 30}};
    shape.RotateXYZ(30, 45, 60);
    // Had this turned the previous result (-30, 12, 18) further, it would give (12, 18, -30).
    shape.RotateXYZ(90, 90, 0);
    EXPECT_EQ(shape.FTransformed[0], (TVertex{20, 30, 10}));
    shape.RotateZXY(0, 0, 0);
    EXPECT_EQ(shape.FTransformed[0], (TVertex{10, 20, 30}));
}

// The scale is k = 1000 / (1000 - Z), so Z = -1000 halves and Z = 500 doubles. The origin is added
// unscaled: 100 * 2 + 125 = 325.
TEST(ThreeD, ProjectionRoundsHalvesToEvenAndAddsTheOrigin) {
    struct Case {
        TVertex V;
        int OriginX, OriginY;
        TPoint Shown;
    } cases[] = {
        {{5, 3, -1000}, 0, 0, {2, 2}},          // k = 1/2: 2.5 and 1.5 both go to 2
        {{-5, -3, -1000}, 0, 0, {-2, -2}},
        {{7, 9, -1000}, 0, 0, {4, 4}},          // 3.5 and 4.5 both go to 4
        {{100, -50, 500}, 125, 80, {325, -20}},  // k = 2
        {{0, 0, 0}, 125, 80, {125, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.V.X) + ", " + std::to_string(c.V.Y) + ", " + std::to_string(c.V.Z));
        TProbe shape{c.V};
        // The rotation projects as well, so the origin must be set before it to reach the points.
        shape.OriginX = c.OriginX;
        shape.OriginY = c.OriginY;
        shape.RotateXYZ(0, 0, 0);
        ASSERT_EQ(shape.FPoints.size(), 1u);
        EXPECT_EQ(shape.FPoints[0], c.Shown);
    }
}

TEST(ThreeD, BackFaceTestShowsTheOutwardFacesThatCanBeSeen) {
    TCube cube;
    cube.RotateXYZ(0, 0, 0);
    ASSERT_EQ(cube.FaceCount(), 6);
    // Face 0 is the near face; the four sides are seen from inside their planes in perspective;
    // face 3 is at the back.
    const int64_t crosses[6] = {-5476, 140, 148, 4900, 148, 140};
    // The near face projects to a square of side 74 and the far one to side 70, giving -74 * 74
    // and 70 * 70. A side face is a strip 2 pixels deep, so its value is 2 * 74 or 2 * 70,
    // positive and therefore hidden.
    for (int i = 0; i < 6; ++i) {
        TPtArray p;
        cube.GetFacePoints(i, p);
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(Cross(p), crosses[i]) << "face " << i;
        EXPECT_EQ(FaceVisible(p), i == 0) << "face " << i;
    }
    // Turned about two axes, the cube shows three faces, the most a box can show at once.
    cube.RotateXYZ(20, 30, 0);
    for (int i = 0; i < 6; ++i) {
        TPtArray p;
        cube.GetFacePoints(i, p);
        EXPECT_EQ(FaceVisible(p), i == 0 || i == 1 || i == 5) << "face " << i << " after (20, 30, 0)";
    }
}

TEST(ThreeD, FacePointsFollowTheFaceOrder) {
    TCube cube;
    cube.OriginX = 80;
    cube.OriginY = 90;
    cube.RotateYXZ(0, 0, 0);
    TPtArray p = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};  // resized to the face
    cube.GetFacePoints(3, p);
    // The far face lists its corners counter-clockwise as seen from the front, so that it runs
    // clockwise once it is turned to the viewer.
    const TPtArray far = {cube.FPoints[6], cube.FPoints[5], cube.FPoints[4], cube.FPoints[7]};
    EXPECT_EQ(p, far);
    EXPECT_EQ(p[0], Point(80 + 35, 90 - 35));
}

// A face is hidden only when its cross product is above zero, so zero counts as visible, and so do
// fewer than three points. The large cases multiply 80000 by 80000, which is 6.4e9 and does not
// fit in 32 bits.
TEST(ThreeD, CollinearAndDegeneratePointsCountAsVisible) {
    struct Case {
        const char* What;
        TPtArray Points;
        bool Visible;
    } cases[] = {
        {"collinear", {{0, 0}, {5, 5}, {10, 10}}, true},
        {"all one point", {{3, 3}, {3, 3}, {3, 3}}, true},
        {"clockwise on the screen (y down)", {{0, 0}, {10, 0}, {10, 10}}, true},
        {"counter-clockwise on the screen", {{0, 0}, {10, 10}, {10, 0}}, false},
        {"only the first three count", {{0, 0}, {10, 10}, {10, 0}, {-50, 90}}, false},
        {"two points", {{0, 0}, {10, 0}}, true},
        {"products beyond 32 bits", {{-40000, -40000}, {40000, -40000}, {40000, 40000}}, true},
        {"and the other way", {{-40000, -40000}, {40000, 40000}, {40000, -40000}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(FaceVisible(c.Points), c.Visible) << c.What;
}

TEST(ThreeD, FaceIndexOutsideTheFacesAndFacesBeforeAnyRotationRaise) {
    TCube cube;
    EXPECT_EQ(cube.FaceVertexCount(5), 4);
    EXPECT_EQ(cube.FaceVertexCount(0), 4);
    TPtArray p;
    const std::function<void()> faulty[] = {
        [&] { cube.FaceVertexCount(6); },
        [&] { cube.FaceVertexCount(-1); },
        [&] { cube.GetFacePoints(6, p); },
    };
    for (const auto& call : faulty) {
        // Caught by hand so that the message can be compared too; a missing exception is recorded
        // and the loop goes on to the next call.
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const EVertexBounds& e) {
            EXPECT_EQ(e.Message, "face index out of bounds");
        }
    }
    // No rotation has projected the vertices yet.
    EXPECT_THROW(cube.GetFacePoints(0, p), EVertexBounds);
    // The same face index raised just before, so the rotation alone makes the difference.
    cube.RotateXYZ(0, 0, 0);
    EXPECT_NO_THROW(cube.GetFacePoints(0, p));
}

TEST(ThreeD, FaceShadeChoosesTheGreyByFaceAndQuadrant) {
    constexpr TColor dark = 0xC0C0C0, light = 0xC1C1C1;
    struct Case {
        int Angle;
        int DarkFace;  // the one face that differs from the others; -1 for none
        bool OthersDark;
    } cases[] = {
        {0, 0, false},    {45, 0, false},  {89, 0, false},  {90, 5, false},   {179, 5, false},
        {180, 2, true},   {200, 2, true},  {269, 2, true},  {270, 0, true},   {300, 0, true},
        {359, 0, true},   {-10, 0, true},  {-1, 0, true},   {1000, 0, true},
    };
    for (const Case& c : cases)
        for (int face = 0; face < 6; ++face) {
            // The named face takes the opposite shade to the rest. At 45 face 0 is dark among
            // light ones; at 200 face 2 is light among dark ones. Angles -10, -1 and 1000 share
            // the result of 270 to 359.
            TColor want = (face == c.DarkFace) != c.OthersDark ? dark : light;
            EXPECT_EQ(FaceShade(face, c.Angle), want) << "face " << face << " at " << c.Angle;
        }
    // The values the arm bars are known to take.
    EXPECT_EQ(FaceShade(0, 45), dark);
    EXPECT_EQ(FaceShade(3, 45), light);
    EXPECT_EQ(FaceShade(2, 200), light);
    EXPECT_EQ(FaceShade(0, 300), light);
    EXPECT_EQ(FaceShade(0, -10), light);
}

TEST(ThreeD, AxisOutsideTheThreeGivesTheIdentity) {
    TProbe shape{};
    // 3 is the first value past the z axis and 255 the largest the type holds.
    for (uint8_t axis : {uint8_t(3), uint8_t(255)}) {
        // At 37 degrees a real rotation would have entries other than 0 and 1, so it could not
        // pass for the identity.
        TMatrix m = shape.RotationMatrix(37, axis);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], i == j ? 1.0 : 0.0);
    }
    // A shape without vertices turns to nothing and keeps no points.
    shape.RotateXYZ(10, 20, 30);
    EXPECT_TRUE(shape.FTransformed.empty());
    EXPECT_TRUE(shape.FPoints.empty());
}

}  // namespace
