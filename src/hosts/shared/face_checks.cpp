/*
 * Judges whether a face can be filled from its normal base without the fill escaping, and how flat
 * its corners are. The vertex numbers are first turned into points; then the checks run from the
 * coarsest fault to the finest and stop at the first that refuses the face. Their order matters,
 * as later steps project along the face's normal or divide by its length, which an earlier check
 * has shown to be possible. Only a face that passes them all gets a plane, with a warning beside
 * it when its corners are not flat.
 */
#include "hosts/shared/face_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tarnwick {

namespace {

using Vector = std::array<double, 3>;

double length(const Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Appended piece by piece, not as "(" + number: GCC 12 at -O3 takes that
// for a possible overlap (-Wrestrict), a known false alarm.
std::string pointText(const Point3& p) {
    std::string text = "(";
    text += std::to_string(p[0]);
    text += ", ";
    text += std::to_string(p[1]);
    text += ", ";
    text += std::to_string(p[2]);
    return text + ")";
}

// Both messages that use this put "so " before it, so it has to stay a clause that reads on from
// there.
constexpr const char* floods = "its fill from the normal base would run over the whole picture";

// Holds the face by reference, so the record must outlive the check. corners_[i] is the point of
// face_.corners[i]; messages count corners from 1, the code from 0.
class FaceCheck {
public:
    FaceCheck(int64_t number, const FaceRecord& face, std::vector<Point3> corners, Point3 base)
        : name_("face " + std::to_string(number)), face_(face), corners_(std::move(corners)), base_(base) {}

    FaceVerdict run() {
        FaceVerdict verdict;
        const Point3 normal = spanNormal(corners_);
        // Looked for before the area is tested, because a repeat may be why there is none: a
        // triangle of vertices 5, 5, 9 is then reported for its repeated corner, not just for
        // lying on one line.
        const std::optional<std::string> repeat = repeatedCorner();
        if (normal == Point3{0, 0, 0}) {
            const std::string what = repeat ? *repeat : name_ + "'s corners all lie on one line";
            verdict.problem =
                refusal(what + ": the face encloses no area, " +
                        (baseOnCornersLine() ? "and is drawn as a line through its normal base, never filled"
                                             : std::string("so ") + floods));
            return verdict;
        }
        // The corners and the base must lose the same axis, or their places in the plane could not
        // be compared.
        const int dropped = droppedAxis(normal);
        std::vector<Point2> outline;
        outline.reserve(corners_.size());
        for (const Point3& corner : corners_) outline.push_back(inPlane(corner, dropped));
        // Worked out ahead of the next two checks, which refuse the face wherever the base is but
        // word the consequence by its placing.
        const PointPlacing base = placePoint(inPlane(base_, dropped), outline);
        // Reached only when the face has an area in spite of the repeat, as a four-cornered face
        // of vertices 1, 2, 3, 3 may. It is refused even with its base inside.
        if (repeat) {
            verdict.problem = refusal(*repeat + ": " +
                                      (base.placing == Placing::Inside
                                           ? "the face still fills, but a corner given twice is most likely a slip "
                                             "for another vertex"
                                           : baseConsequence(base.placing)));
            return verdict;
        }
        if (const auto meeting = sidesMeeting(outline)) {
            verdict.problem = refusal(sidesText(*meeting) + ": " +
                                      (base.placing == Placing::Inside
                                           ? "its fill from the normal base would cover only the part of the face "
                                             "around it"
                                           : baseConsequence(base.placing)));
            return verdict;
        }
        // Has to follow the sides check: the two halves of a bow tie wind opposite ways and can
        // cancel the summed normal to zero, and planeOf divides by its length.
        const FacePlane plane = planeOf();
        // A face that is not flat has its base judged against the plane
        // as far off as its own corners are.
        size_t farthest = 0;
        double offPlane = 0;
        for (size_t k = 0; k < corners_.size(); ++k) {
            const double off = std::abs(plane.height(toVector(corners_[k])));
            // Strictly greater, so the first of several equally distant corners is the one named
            // in the warning.
            if (off > offPlane) offPlane = off, farthest = k;
        }
        const double baseOff = std::abs(plane.height(toVector(base_)));
        // The projection above drops one axis, so a base well off the face can still be placed
        // inside the outline; this check catches it. With a tolerance of 1.0 and a corner 2.0 off
        // the plane, a base 1.5 off passes, while on a flat face it is refused.
        if (baseOff > std::max(plane.tolerance, offPlane)) {
            verdict.problem = refusal(name_ + "'s normal base (vertex " + std::to_string(face_.normalBase) + ") lies " +
                                      oneDecimal(baseOff) + " units off the face's plane, more than the " +
                                      oneDecimal(std::max(plane.tolerance, offPlane)) +
                                      " allowed: seen at a slant, its fill can start outside the outline, and "
                                      "run over the whole picture");
            return verdict;
        }
        if (auto placing = baseProblem(base)) {
            verdict.problem = refusal(*placing);
            return verdict;
        }
        // Unevenness alone does not refuse the face: the verdict carries the warning and the plane
        // together.
        if (offPlane > plane.tolerance) {
            WorldProblem warning = refusal(
                name_ + "'s corners are not in one plane: corner " + std::to_string(farthest + 1) + " lies " +
                oneDecimal(offPlane) + " units off it, more than the " + oneDecimal(plane.tolerance) +
                " allowed (1 unit or 1% of the face's span, the larger): its normal pair can be square to only part "
                "of it, so it may show when turned away or hide when turned to the eye");
            warning.kind = WorldProblem::Kind::Warning;
            verdict.warning = warning;
        }
        verdict.plane = plane;
        return verdict;
    }

private:
    // Places the problem at the face's own line and column, even when a vertex it uses is at
    // fault.
    WorldProblem refusal(const std::string& reason) const {
        return WorldProblem{face_.place.line, face_.place.column, reason, {}};
    }

    std::optional<std::string> repeatedCorner() const {
        for (size_t i = 0; i < corners_.size(); ++i) {
            for (size_t j = i + 1; j < corners_.size(); ++j) {
                const int64_t a = face_.corners[i], b = face_.corners[j];
                // Two corners match by vertex number or by position, since two vertices may share
                // a point. The first pair found is reported: for vertices 4, 7, 4, 7 at two
                // different points, that is corners 1 and 3.
                if (a != b && corners_[i] != corners_[j]) continue;
                return name_ + "'s corners " + std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                       (a == b ? " are the same vertex (" + std::to_string(a) + ")"
                               : " are the same point: vertices " + std::to_string(a) + " and " + std::to_string(b) +
                                     " both lie at " + pointText(corners_[i]));
            }
        }
        return std::nullopt;
    }

    // For corners that all lie on one line: whether the base lies on it,
    // between the corners at its ends.
    bool baseOnCornersLine() const {
        // The first corner that differs from corner 1 gives the line its direction. If none does,
        // the line shrinks to a point and the base has to be that point.
        const auto other =
            std::find_if(corners_.begin(), corners_.end(), [&](const Point3& corner) { return corner != corners_[0]; });
        if (other == corners_.end()) return base_ == corners_[0];
        const Point3 along = minus(*other, corners_[0]);
        // There is no tolerance: the base is on the line only if the cross product is exactly
        // zero.
        if (cross(along, minus(base_, corners_[0])) != Point3{0, 0, 0}) return false;
        // Positions are dot products with the direction, left unscaled because they are only
        // compared with each other. Both ends start at 0, the position of corner 1. Corners at x =
        // 0, 10 and -5 give 0, 100 and -50, so a base at x = 12, position 120, is beyond the end.
        int64_t low = 0, high = 0;
        for (const Point3& corner : corners_) {
            const int64_t at = dot(along, minus(corner, corners_[0]));
            low = std::min(low, at), high = std::max(high, at);
        }
        const int64_t at = dot(along, minus(base_, corners_[0]));
        return low <= at && at <= high;
    }

    // What the fill does from a base that is not inside the outline.
    static std::string baseConsequence(Placing placing) {
        return placing == Placing::OnOutline
                   ? "its normal base lies on its outline, so the face is left unfilled, or, where the fill starts "
                     "just outside, it runs over the whole picture"
                   : std::string("its normal base lies outside its outline, so ") + floods;
    }

    // Takes a side counted from 0 and names its corners from 1. The last side wraps round: with
    // four corners, side 3 runs from corner 4 to 1.
    std::string side(int k) const {
        const size_t n = corners_.size();
        return "from corner " + std::to_string(k + 1) + " to " + std::to_string((static_cast<size_t>(k) + 1) % n + 1);
    }

    std::string sidesText(const SidesMeeting& meeting) const {
        // Neighbouring sides share a corner in any case, so a meeting reported between them means
        // that one doubles back over the other. The first and last sides are neighbours too. The
        // test relies on first being the lower of the two.
        const bool neighbours = meeting.second == meeting.first + 1 ||
                                (meeting.first == 0 && meeting.second == static_cast<int>(corners_.size()) - 1);
        const char* how = meeting.cross ? " cross (a bow tie)" : neighbours ? " run back along each other" : " meet";
        return name_ + "'s sides " + side(meeting.first) + " and " + side(meeting.second) + how;
    }

    // Gives nothing for a base inside the outline, the one placing that is accepted.
    std::optional<std::string> baseProblem(const PointPlacing& placing) const {
        const std::string base = std::to_string(face_.normalBase);
        switch (placing.placing) {
        case Placing::Inside: return std::nullopt;
        case Placing::OnOutline: {
            // Searches by vertex number, so a base at a corner's point but with a number of its
            // own is described by its side instead.
            const auto corner = std::find(face_.corners.begin(), face_.corners.end(), face_.normalBase);
            const std::string where =
                corner != face_.corners.end()
                    ? "is its corner " + std::to_string(corner - face_.corners.begin() + 1) + " (vertex " + base +
                          "), on its outline"
                    : "(vertex " + base + ") lies on its outline, on its side " + side(placing.side);
            return name_ + "'s normal base " + where +
                   ": the face is left unfilled, or, where the fill starts just outside the outline, it runs "
                   "over the whole picture";
        }
        case Placing::Outside:
            return name_ + "'s normal base (vertex " + base +
                   ") lies outside the face: its fill would start outside the outline and run over the whole picture";
        }
        return std::nullopt;
    }

    // The plane through the corners' mean, its normal by Newell's method,
    // which weighs every corner alike.
    FacePlane planeOf() const {
        FacePlane plane;
        Vector sum{0, 0, 0};
        Vector normal{0, 0, 0};
        const size_t n = corners_.size();
        for (size_t k = 0; k < n; ++k) {
            const Vector a = toVector(corners_[k]), b = toVector(corners_[(k + 1) % n]);
            // A unit square (0,0), (1,0), (1,1), (0,1) at z = 0 sums to (0, 0, 2): twice its area,
            // pointing to the side from which the corners run anticlockwise.
            normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
            normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
            normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
            for (int c = 0; c < 3; ++c) sum[c] += a[c];
        }
        const double size = length(normal);
        for (int c = 0; c < 3; ++c) {
            plane.point[c] = sum[c] / static_cast<double>(n);
            plane.normal[c] = normal[c] / size;
        }
        // The span is the greatest distance between any two corners, not only between neighbours.
        double span = 0;
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = i + 1; j < n; ++j) span = std::max(span, length(toVector(minus(corners_[i], corners_[j]))));
        }
        // By the figures the warning quotes, a face spanning 50 units is allowed 1.0 and one
        // spanning 300 is allowed 3.0.
        plane.tolerance = std::max(flatnessFloor, flatnessShare * span);
        return plane;
    }

    std::string name_;
    const FaceRecord& face_;
    std::vector<Point3> corners_;
    Point3 base_;
};

}  // namespace

Vector toVector(const Point3& p) {
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

// For messages only: the checks compare the unrounded values.
std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The distance is signed, positive on the side the normal points to, and is in world units only
// because the normal has length 1. A caller that wants plain distance takes the absolute value.
double FacePlane::height(const std::array<double, 3>& p) const {
    return (p[0] - point[0]) * normal[0] + (p[1] - point[1]) * normal[1] + (p[2] - point[2]) * normal[2];
}

// Vertices are numbered from 1, so number 1 is vertices[0]. Zero, negative numbers, numbers past
// the end and vertices not marked sound all give nothing.
std::optional<Point3> vertexPoint(int64_t number, std::span<const VertexRecord> vertices) {
    if (number < 1 || number > static_cast<int64_t>(vertices.size())) return std::nullopt;
    const VertexRecord& vertex = vertices[static_cast<size_t>(number - 1)];
    if (!vertex.sound) return std::nullopt;
    return Point3{vertex.x, vertex.y, vertex.z};
}

FaceVerdict checkFace(int64_t number, const FaceRecord& face, std::span<const VertexRecord> vertices) {
    // A face or vertex that cannot be used leaves the verdict empty, with no problem, warning or
    // plane. A face that passes does have a plane, which tells the two apart.
    if (!face.sound) return {};
    std::vector<Point3> corners;
    for (const int64_t corner : face.corners) {
        const std::optional<Point3> point = vertexPoint(corner, vertices);
        if (!point) return {};
        // Kept in the face's order, without dropping repeats: the checks pair these points with
        // the vertex numbers by index.
        corners.push_back(*point);
    }
    const std::optional<Point3> base = vertexPoint(face.normalBase, vertices);
    if (!base) return {};
    return FaceCheck(number, face, std::move(corners), *base).run();
}

}  // namespace tarnwick
