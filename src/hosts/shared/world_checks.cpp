/*
 * Looks for worlds whose records can each be read but do not work together, and words each finding
 * for the player. One pass goes through the palette, the dials, the faces and then the objects,
 * and appends to the caller's list. The faces must come before the objects: their pass stores a
 * plane per face, which the object pass looks up to tell on which side of a face the object lies.
 * Faces, objects and dials are numbered from 1 in the messages and cross-references, so each list
 * index is the number less 1.
 */
#include "hosts/shared/world_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "cockpit/instrument_panel.h"
#include "common/attributes_and_limits.h"
#include "common/conversions.h"
#include "flight/flight_state.h"
#include "hosts/shared/face_checks.h"
#include "world/world_file_limits.h"

namespace tarnwick {

namespace {

using Vector = std::array<double, 3>;

WorldProblem warningAt(const RecordPlace& place, const std::string& reason) {
    return WorldProblem{place.line, place.column, reason, {}, WorldProblem::Kind::Warning};
}

std::string range(int64_t low, int64_t high) { return std::to_string(low) + " to " + std::to_string(high); }

// Serves a single run: planes_ grows with each face checked and told_ is not cleared. It keeps
// references to the records and the problem list, so both must outlive it.
class RecordsCheck {
public:
    RecordsCheck(const WorldRecords& records, std::vector<WorldProblem>& problems)
        : records_(records), problems_(problems) {}

    void run() {
        palette();
        for (size_t i = 0; i < records_.dials.size(); ++i) dial(static_cast<int64_t>(i) + 1, records_.dials[i]);
        for (size_t f = 0; f < records_.faces.size(); ++f) {
            FaceVerdict verdict = checkFace(static_cast<int64_t>(f) + 1, records_.faces[f], records_.vertices);
            if (verdict.problem) problems_.push_back(*verdict.problem);
            if (verdict.warning) problems_.push_back(*verdict.warning);
            // Pushed even when the face has no plane, so that entry f - 1 stays the one of face f.
            // Skipping an empty one would shift the planes of all later faces.
            planes_.push_back(verdict.plane);
        }
        for (size_t b = 0; b < records_.objects.size(); ++b) object(static_cast<int64_t>(b) + 1, records_.objects[b]);
    }

private:
    // A world without a palette record, or with a full one, gives no warning. With 4 entries the
    // text reads "attributes 1 to 4" and "5 to 15 keep"; with 14 only one attribute is left, hence
    // the singular wording.
    void palette() {
        if (!records_.palette || records_.palette->entries >= paletteEntryLimit) return;
        const int64_t entries = records_.palette->entries;
        const std::string set = entries == 0 ? "no attribute" : "attributes 1 to " + std::to_string(entries);
        const std::string left = entries + 1 == paletteEntryLimit
                                     ? "15 keeps the display's own colour"
                                     : range(entries + 1, paletteEntryLimit) + " keep the display's own colours";
        problems_.push_back(warningAt(records_.palette->place,
                                      "the palette sets " + set + " of the 15: " + left +
                                          ", so 15 stays white, and the title's words, written in it, stay in the "
                                          "panel for the whole flight"));
    }

    void dial(int64_t number, const DialRecord& dial) {
        if (!dial.sound) return;
        const std::string name = "dial " + std::to_string(number);
        // The rim is drawn at the radius and the ticks tickInset inside it,
        // each as far out as the distance's size, whatever its sign.
        const int64_t reach = std::max(std::abs(dial.radius), std::abs(dial.radius - tickInset));
        // The span is inclusive, so a dial that just touches the panel's edge passes. With a
        // tickInset of 2, say, a radius of -3 puts the ticks at -5, so the reach is 5 and a centre
        // at x 100 spans 95 to 105.
        const int64_t left = dial.centreX - reach, right = dial.centreX + reach;
        const int64_t top = dial.centreY - reach, bottom = dial.centreY + reach;
        if (left < panelLeft || right > panelRight || top < panelTop || bottom > panelBottom) {
            problems_.push_back(
                warningAt(dial.place, name + " reaches outside the panel (x " + range(panelLeft, panelRight) + ", y " +
                                          range(panelTop, panelBottom) + "): it spans x " + range(left, right) +
                                          " and y " + range(top, bottom) +
                                          ", and what lies outside the panel is gone from the first frame on"));
        }
        // Judged apart from the span, so one dial can get both warnings. Radius 0 and a negative
        // radius go wrong in different ways and are worded separately; the needle is mentioned
        // only for the dial that carries it.
        if (dial.radius >= 1) return;
        const bool needle = number == needleDial;
        std::string reason = name + "'s radius is " + std::to_string(dial.radius) + ", below 1: ";
        if (dial.radius == 0) {
            reason +=
                "its rim shrinks to its centre, and its ticks make a ring " + std::to_string(tickInset) + " pixels out";
            if (needle) reason += ", and the heading needle has no length";
        } else {
            reason += "its ticks are drawn outside its rim, not inside";
            if (needle) reason += ", and the heading needle points the wrong way";
        }
        problems_.push_back(warningAt(dial.place, reason));
    }

    // A sound object: whether its sphere holds the start and, when every
    // corner of its faces is known, which of them point into it.
    void object(int64_t number, const ObjectRecord& object) {
        // The sphere test needs only the object's position and size, so it runs before the faces
        // are looked at and still counts when one of them turns out to be unknown.
        if (!object.sound) return;
        startInSphere(number, object);
        std::set<int64_t> vertices;
        std::vector<int64_t> faces;
        for (const int64_t f : object.faces) {
            // One unknown face or corner ends the judgement for the whole object: the missing
            // point might lie on the other side of a plane and change the verdict.
            if (f < 1 || f > static_cast<int64_t>(records_.faces.size())) return;
            const FaceRecord& face = records_.faces[static_cast<size_t>(f - 1)];
            for (const int64_t corner : face.corners) {
                if (!vertexPoint(corner, records_.vertices)) return;
                // A set, so that a corner shared by several faces counts once and does not pull
                // the mean towards itself.
                vertices.insert(corner);
            }
            if (std::find(faces.begin(), faces.end(), f) == faces.end()) faces.push_back(f);
        }
        // An object without corners has no centre; going on would judge its faces by the origin
        // instead.
        if (vertices.empty()) return;
        std::vector<Vector> corners;
        Vector centre{0, 0, 0};
        for (const int64_t v : vertices) {
            corners.push_back(toVector(*vertexPoint(v, records_.vertices)));
            // Each corner adds its share of the mean: x values 0, 10 and 20 give 0 + 3.33 + 6.67 =
            // 10.
            for (int c = 0; c < 3; ++c) centre[c] += corners.back()[c] / static_cast<double>(vertices.size());
        }
        for (const int64_t f : faces) {
            // A face is marked only once it has been warned of, so one that passes in this object
            // is still judged in the next object that lists it.
            if (told_.count(f) == 0 && pointsInto(f, corners, centre)) {
                told_.insert(f);
                problems_.push_back(warningAt(
                    records_.faces[static_cast<size_t>(f - 1)].place,
                    "face " + std::to_string(f) + "'s normal points into object " + std::to_string(number) +
                        " (its tip is on the side of the face where the whole object lies): the face shows only "
                        "while it is turned away from the eye, seen through the object"));
            }
        }
    }

    // Turns the heights so that the tip's side is positive, then asks that no corner lies below
    // -tolerance and that the centre lies above +tolerance. With a tolerance of 1, corners at 0,
    // 0, 0 and 8 have their centre at 2, so the normal points in; one more corner at -3 makes the
    // answer no. A missing plane, tip or base also gives no.
    bool pointsInto(int64_t f, const std::vector<Vector>& corners, const Vector& centre) const {
        const std::optional<FacePlane>& plane = planes_[static_cast<size_t>(f - 1)];
        if (!plane) return false;
        const FaceRecord& face = records_.faces[static_cast<size_t>(f - 1)];
        const std::optional<Point3> tip = vertexPoint(face.normalTip, records_.vertices);
        const std::optional<Point3> base = vertexPoint(face.normalBase, records_.vertices);
        if (!tip || !base) return false;
        // Heights towards the tip's side of the plane.
        const double tipSide = plane->height(toVector(*tip)) - plane->height(toVector(*base));
        // Tip and base at the same height show no side, so there is nothing to judge.
        if (tipSide == 0) return false;
        const double sense = tipSide > 0 ? 1 : -1;
        for (const Vector& corner : corners) {
            if (sense * plane->height(corner) < -plane->tolerance) return false;
        }
        // Without this an object that is flat in the face's own plane would pass the corner test
        // for either direction of the normal.
        return sense * plane->height(centre) > plane->tolerance;
    }

    // The scene pass bounces the helicopter while an object's radius
    // squared is greater than its squared distance, the offsets taken in
    // wrapping 16-bit arithmetic.
    void startInSphere(int64_t number, const ObjectRecord& object) {
        // A default FlightState holds the start position, so the check follows any change made to
        // it there.
        const FlightState start;
        // The wrap can bring a far object near: a difference of 65530 counts as -6. The results
        // are kept in 64 bits because three squares of 32768 add up to 3221225472, too much for a
        // signed 32-bit number.
        const int64_t dx = wrap16(static_cast<int32_t>(object.x - start.posX));
        const int64_t dy = wrap16(static_cast<int32_t>(object.y - start.posY));
        const int64_t dz = wrap16(static_cast<int32_t>(object.z - start.posZ));
        // The radius is the size times the square root of 3. Size 10 gives 300, a radius of 17.3:
        // a start 10 away on each axis is exactly on the sphere and passes, one 9 away on each
        // axis (243) is inside.
        const int64_t radiusSq = 3 * object.size * object.size;
        if (radiusSq <= dx * dx + dy * dy + dz * dz) return;
        problems_.push_back(
            warningAt(object.place, "object " + std::to_string(number) + "'s collision sphere (radius " +
                                        oneDecimal(std::sqrt(static_cast<double>(radiusSq))) + ", from its size " +
                                        std::to_string(object.size) + ") holds the start position (" +
                                        std::to_string(start.posX) + ", " + std::to_string(start.posY) + ", " +
                                        std::to_string(start.posZ) +
                                        "): the helicopter is bounced back in every frame, and can never move"));
    }

    const WorldRecords& records_;
    std::vector<WorldProblem>& problems_;
    // Entry f - 1 is face f's plane, empty where checkFace gave none.
    std::vector<std::optional<FacePlane>> planes_;
    // Numbers of the faces already warned of as pointing into an object, kept across objects.
    std::set<int64_t> told_;
};

}  // namespace

void checkWorldRecords(const WorldRecords& records, std::vector<WorldProblem>& problems) {
    RecordsCheck(records, problems).run();
}

}  // namespace tarnwick
