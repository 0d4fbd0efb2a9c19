// A small 3D model for the drawings that show bodies turning in space: integer vertices and faces,
// rotated by whole degrees, projected in perspective and handed out face by face as polygons.
// Model x grows to the right, y downwards (as on the screen) and z towards the viewer.
#pragma once

#include <cstdint>
#include <vector>

#include "SysUtils.h"
#include "Types.h"

struct TVertex {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    friend bool operator==(const TVertex&, const TVertex&) = default;
};
using TVertexArray = std::vector<TVertex>;

struct TEdge {
    int32_t V1 = 0;
    int32_t V2 = 0;
};
using TEdgeArray = std::vector<TEdge>;

// A face is its vertex indices in drawing order.
using TFaceArray = std::vector<std::vector<int32_t>>;
// Screen points: a face's polygon goes straight to TCanvas::Polygon.
using TPtArray = TPointArray;
// Always 4 x 4, M[row][column].
using TMatrix = std::vector<std::vector<double>>;

class EVertexBounds : public Exception {
public:
    using Exception::Exception;
};

TVertex MakeVertex(int32_t X, int32_t Y, int32_t Z);
// The back-face test on the first three points: true when they run clockwise on the screen (or are
// collinear).
bool FaceVisible(const TPtArray& Points);
// One of two greys a step apart, by face and by the quadrant of Angle.
TColor FaceShade(int Face, int Angle);

class TBase3DShape : public TObject {
public:
    TBase3DShape() = default;
    void AddVertex(const TVertex& V);
    int FaceCount() const;
    // Raises EVertexBounds for an index outside the faces.
    int FaceVertexCount(int Index) const;

protected:
    TVertexArray FVertices;
    TEdgeArray FEdges;  // never filled
    TFaceArray FFaces;
    int32_t FViewDistance = 0;
};

class T3DShape : public TBase3DShape {
public:
    T3DShape();

    // The rotation by Angle degrees about axis 0 (x), 1 (y) or 2 (z); the identity for any other.
    TMatrix RotationMatrix(int Angle, uint8_t Axis) const;
    TMatrix MultiplyMatrix(const TMatrix& A, const TMatrix& B) const;
    // Absolute angles about x, y and z, combined in the order the name gives; each call starts
    // from the unrotated vertices, then projects.
    void RotateXYZ(int AX, int AY, int AZ);
    void RotateYXZ(int AX, int AY, int AZ);
    void RotateZXY(int AX, int AY, int AZ);
    void Project();
    // The projected points of face Index in its order. Raises EVertexBounds for a face outside the
    // list and for a face asked for before any rotation has projected the vertices.
    void GetFacePoints(int Index, TPtArray& Points) const;

    // The screen position of the model origin.
    int32_t OriginX = 0;
    int32_t OriginY = 0;

protected:
    TVertexArray FTransformed;
    TMatrix FMatrix;
    TPtArray FPoints;

private:
    void Rotate(const TMatrix& First, const TMatrix& Second, const TMatrix& Third);
};

class TCuboid : public T3DShape {
public:
    // (X1, Y1, Z1) left, low and near; (X2, Y2, Z2) right, high and far: then every face that is
    // turned towards the viewer runs clockwise on the screen.
    TCuboid(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2);
    void BuildVertices(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2, int32_t Z2);
    void BuildFaces();
};
