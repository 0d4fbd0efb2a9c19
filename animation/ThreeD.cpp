// Built with -ffp-contract=off: every product and sum below is rounded as written, so a frame is
// the same on every processor.
#include "ThreeD.h"

#include <cmath>
#include <numbers>

namespace {

// The fourth row and column stay as in the identity: the shape is moved on screen by OriginX and
// OriginY in Project, not by the matrix.
TMatrix Identity() {
    TMatrix m(4, std::vector<double>(4, 0.0));
    for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
    return m;
}

}  // namespace

TVertex MakeVertex(int32_t X, int32_t Y, int32_t Z) { return TVertex{X, Y, Z}; }

// The sign of the cross product at the second point gives the winding, and y grows downwards on
// screen, so clockwise faces are visible. For (0,10), (0,0), (10,0) it is 0 * 0 - 10 * 10 = -100:
// visible; reversed, it is +100: hidden.
bool FaceVisible(const TPtArray& Points) {
    // Fewer than three points enclose nothing: edge-on, like collinear ones.
    if (Points.size() < 3) return true;
    const TPoint& p0 = Points[0];
    const TPoint& p1 = Points[1];
    const TPoint& p2 = Points[2];
    // 64 bits: no point of any size can overflow the products.
    int64_t cross = int64_t(p0.X - p1.X) * (p2.Y - p1.Y) - int64_t(p0.Y - p1.Y) * (p2.X - p1.X);
    return cross <= 0;
}

// The angle is not reduced to one turn: negative values and 360 or more take the last case, so 360
// is shaded unlike 0.
TColor FaceShade(int Face, int Angle) {
    constexpr TColor kDark = 0xC0C0C0, kLight = 0xC1C1C1;
    if (Angle >= 0 && Angle <= 89) return Face == 0 ? kDark : kLight;
    if (Angle >= 90 && Angle <= 179) return Face == 5 ? kDark : kLight;
    if (Angle >= 180 && Angle <= 269) return Face == 2 ? kLight : kDark;
    return Face == 0 ? kLight : kDark;
}

// TBase3DShape ----------------------------------------------------------------------------------

void TBase3DShape::AddVertex(const TVertex& V) { FVertices.push_back(V); }

int TBase3DShape::FaceCount() const { return int(FFaces.size()); }

int TBase3DShape::FaceVertexCount(int Index) const {
    if (Index < 0 || Index >= FaceCount()) throw EVertexBounds("face index out of bounds");
    return int(FFaces[size_t(Index)].size());
}

// T3DShape --------------------------------------------------------------------------------------

T3DShape::T3DShape() : FMatrix(4, std::vector<double>(4, 0.0)) { FViewDistance = 1000; }

// Angle is in degrees, and the signs suit row vectors. With y downwards, a positive turn about z
// is clockwise: 90 takes (100, 0, 0) to (0, 100, 0). An axis other than 0, 1 or 2 gives the
// identity.
TMatrix T3DShape::RotationMatrix(int Angle, uint8_t Axis) const {
    TMatrix m = Identity();
    const double r = Angle * std::numbers::pi / 180;
    const double c = std::cos(r), s = std::sin(r);
    switch (Axis) {
    case 0:
        m[1][1] = c;
        m[1][2] = -s;
        m[2][1] = s;
        m[2][2] = c;
        break;
    case 1:
        m[0][0] = c;
        m[0][2] = s;
        m[2][0] = -s;
        m[2][2] = c;
        break;
    case 2:
        m[0][0] = c;
        m[0][1] = s;
        m[1][0] = -s;
        m[1][1] = c;
        break;
    default:
        break;
    }
    return m;
}

TMatrix T3DShape::MultiplyMatrix(const TMatrix& A, const TMatrix& B) const {
    TMatrix c(4, std::vector<double>(4, 0.0));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            c[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j] + A[i][3] * B[3][j];
    return c;
}

// Each call starts from the identity and the untouched FVertices, so turns replace one another and
// rounding errors do not build up. OriginX and OriginY must be set beforehand, because Project
// adds them into the stored points.
void T3DShape::Rotate(const TMatrix& First, const TMatrix& Second, const TMatrix& Third) {
    FMatrix = Identity();
    FMatrix = MultiplyMatrix(FMatrix, First);
    FMatrix = MultiplyMatrix(FMatrix, Second);
    FMatrix = MultiplyMatrix(FMatrix, Third);
    const TMatrix& m = FMatrix;
    // Vertices are row vectors: v' = v M, each coordinate rounded once.
    FTransformed.resize(FVertices.size());
    for (size_t i = 0; i < FVertices.size(); ++i) {
        const double x = FVertices[i].X, y = FVertices[i].Y, z = FVertices[i].Z;
        FTransformed[i] = TVertex{Round(x * m[0][0] + y * m[1][0] + z * m[2][0]),
                                  Round(x * m[0][1] + y * m[1][1] + z * m[2][1]),
                                  Round(x * m[0][2] + y * m[1][2] + z * m[2][2])};
    }
    if (!FVertices.empty()) Project();
}

void T3DShape::RotateXYZ(int AX, int AY, int AZ) {
    Rotate(RotationMatrix(AX, 0), RotationMatrix(AY, 1), RotationMatrix(AZ, 2));
}

void T3DShape::RotateYXZ(int AX, int AY, int AZ) {
    Rotate(RotationMatrix(AY, 1), RotationMatrix(AX, 0), RotationMatrix(AZ, 2));
}

// The arguments stay in x, y, z order whatever the turning order, which matters: with AX = AZ =
// 90, (70, 0, 0) ends at (0, 0, -70) here but at (0, 70, 0) in RotateXYZ.
void T3DShape::RotateZXY(int AX, int AY, int AZ) {
    Rotate(RotationMatrix(AZ, 2), RotationMatrix(AX, 0), RotationMatrix(AY, 1));
}

// Every Z must stay below FViewDistance, or the divisor reaches zero or changes sign. With d =
// 1000, x = 70 at z = 80 gives 70 * 1000 / 920, rounded to 76, before the origin is added.
void T3DShape::Project() {
    const int32_t d = FViewDistance;
    FPoints.resize(FTransformed.size());
    for (size_t i = 0; i < FTransformed.size(); ++i) {
        const TVertex& v = FTransformed[i];
        // The eye is on the z axis at distance d: nearer points spread out from the origin.
        const double k = double(d) / double(d - v.Z);
        FPoints[i] = TPoint{Round(v.X * k) + OriginX, Round(v.Y * k) + OriginY};
    }
}

// FaceVertexCount rejects a bad face index, and both checks come before the resize, so a throw
// leaves the caller's list as it was.
void T3DShape::GetFacePoints(int Index, TPtArray& Points) const {
    const int n = FaceVertexCount(Index);
    const std::vector<int32_t>& face = FFaces[size_t(Index)];
    // Before the first rotation there are no projected points to hand out.
    for (int32_t v : face)
        if (v < 0 || size_t(v) >= FPoints.size()) throw EVertexBounds("vertex index out of bounds");
    Points.resize(size_t(n));
    for (int i = 0; i < n; ++i) Points[size_t(i)] = FPoints[size_t(face[size_t(i)])];
}

// TCuboid ---------------------------------------------------------------------------------------

TCuboid::TCuboid(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2) {
    BuildVertices(X1, Y1, Z1, X2, Y2, Z2);
    BuildFaces();
}

// Vertices 4 to 7 repeat 0 to 3 at Z2. The windings face outwards when X1 < X2, Y1 > Y2 and Z1 >
// Z2; swapping one pair turns them all round and FaceVisible picks the wrong sides.
void TCuboid::BuildVertices(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2) {
    AddVertex(MakeVertex(X1, Y1, Z1));
    AddVertex(MakeVertex(X1, Y2, Z1));
    AddVertex(MakeVertex(X2, Y2, Z1));
    AddVertex(MakeVertex(X2, Y1, Z1));
    AddVertex(MakeVertex(X1, Y1, Z2));
    AddVertex(MakeVertex(X1, Y2, Z2));
    AddVertex(MakeVertex(X2, Y2, Z2));
    AddVertex(MakeVertex(X2, Y1, Z2));
}

// Each face runs clockwise seen from outside, as FaceVisible needs. Face numbers select colours,
// and DrawSheet relies on face 5 starting near, far, far, near, so neither order can change alone.
void TCuboid::BuildFaces() {
    // Near, right, bottom, far, left, top of the unrotated cuboid.
    FFaces = {{0, 1, 2, 3}, {2, 6, 7, 3}, {0, 3, 7, 4}, {6, 5, 4, 7}, {5, 1, 0, 4}, {1, 5, 6, 2}};
}
