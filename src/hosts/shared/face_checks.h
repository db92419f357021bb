#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/shared/outline_geometry.h"
#include "world/world_problem.h"
#include "world/world_records.h"

namespace tarnwick {

// How far a face's corners may lie off its plane: 1 unit, or 1% of the
// face's span (the longest distance between two of its corners), whichever
// is larger. Coordinates are whole numbers, so a face meant to be flat can
// be off by up to a unit where its corners were rounded.
constexpr double flatnessFloor = 1.0;
constexpr double flatnessShare = 0.01;

// The plane of a face that may be drawn: through the mean of its corners,
// with a unit normal (of either sense), and the face's flatness tolerance.
struct FacePlane {
    std::array<double, 3> point{};
    std::array<double, 3> normal{};
    double tolerance = flatnessFloor;

    // How far p lies off the plane along the normal.
    double height(const std::array<double, 3>& p) const;
};

// What a face's corners make. The face is drawn as its corners' outline in
// attribute 15 and flood-filled from the projection of its normal base, the
// fill stopping at 15, so it is refused (problem, at its record) when:
//   - two corners are the same vertex, or the same point;
//   - its corners all lie on one line, enclosing nothing;
//   - two of its sides cross or meet, in the face's own plane (a bow tie);
//   - its normal base is not strictly inside it: off its plane by more than
//     the flatness tolerance (or than its corners are), on its outline, or
//     outside it;
// since the fill from the base would then start outside the outline, or
// fill only part of the face. A face that may be drawn has its plane; it is
// warned of (warning) when its corners lie off that plane by more than the
// tolerance. A face that is unsound or names a vertex not read is not
// looked at.
struct FaceVerdict {
    std::optional<WorldProblem> problem;
    std::optional<WorldProblem> warning;
    std::optional<FacePlane> plane;
};
FaceVerdict checkFace(int64_t number, const FaceRecord& face, std::span<const VertexRecord> vertices);

// A point as doubles, for measuring off a plane.
std::array<double, 3> toVector(const Point3& p);
// A length as a message gives it: one decimal.
std::string oneDecimal(double value);

// Where vertex number lies, or nothing when it is unsound or was not read.
std::optional<Point3> vertexPoint(int64_t number, std::span<const VertexRecord> vertices);

}  // namespace tarnwick
