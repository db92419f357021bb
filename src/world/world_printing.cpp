/*
 * Copies a flat stream of world values into text, adding spaces, line ends and comments but
 * changing no number. The section methods share one forward-only reader and one text buffer, so
 * they must run in stream order: dials and palette, vertices, faces, objects. Each takes its count
 * from the stream, then copies that many records, and a count inside a face or object sets how
 * long that record is.
 */
#include "world/world_printing.h"

#include "world/world_reader.h"

namespace tarnwick {

namespace {

class Printer {
public:
    explicit Printer(std::span<const int32_t> values) : reader_(values) {}

    std::string run() {
        text_ +=
            "# A world: five sections, each led by its count, in this order. Whole\n"
            "# numbers separated by white space; '#' starts a comment that runs to the\n"
            "# end of its line.\n";
        dialsAndPalette();
        vertices();
        faces();
        objects();
        // Moving the buffer out avoids copying the whole text, and with the reader also used up, a
        // Printer serves for one run.
        return std::move(text_);
    }

private:
    // The space goes before a number, not after it, so a line never starts or ends with a stray
    // one: 3 then 4 gives "3 4".
    int32_t value() {
        const int32_t v = reader_.next();
        if (!lineStart_) text_ += ' ';
        text_ += std::to_string(v);
        lineStart_ = false;
        return v;
    }

    void gap() { text_ += ' '; }

    // The comment must stay on one line, since anything after a line end would be read back as
    // values.
    void endRecord(const std::string& comment) {
        text_ += "  # " + comment + '\n';
        lineStart_ = true;
    }

    // The text brings its own '#' marks and final line end. lineStart_ needs no change, because a
    // section follows either the start or a finished record.
    void section(const char* comment) {
        text_ += '\n';
        text_ += comment;
    }

    int32_t count(const char* what) {
        const int32_t n = value();
        endRecord(what);
        return n;
    }

    void dialsAndPalette() {
        section(
            "# Dials, at most 10: centre x, centre y, radius and colour attribute,\n"
            "# in screen pixels (x to the right, y down). The panel strip the\n"
            "# dials are drawn into runs from x 80 to 240 and y 160 to 199. Dial 2\n"
            "# carries the heading needle, so there are at least 2.\n");
        const int32_t dials = count("dials");
        for (int i = 1; i <= dials; ++i) {
            for (int j = 0; j < 4; ++j) value();
            endRecord("dial " + std::to_string(i));
        }
        section(
            "# Palette, at most 15 entries: the colour (0 to 15) that attributes 1,\n"
            "# 2, ... show. 13 is the sky, 14 the ground and the horizon, 15 the\n"
            "# outlines and text.\n");
        const int32_t entries = count("palette entries");
        for (int a = 1; a <= entries; ++a) {
            value();
            endRecord("attribute " + std::to_string(a));
        }
    }

    void vertices() {
        section(
            "# Vertices, at most 800: x, y and z, local to the shapes that use\n"
            "# them (an object's position is added); y is up. Numbered from 1.\n");
        const int32_t vertices = count("vertices");
        for (int v = 1; v <= vertices; ++v) {
            for (int j = 0; j < 3; ++j) value();
            endRecord("vertex " + std::to_string(v));
        }
    }

    void faces() {
        section(
            "# Faces, at most 800: the corner count n (3 to 12); the n corner\n"
            "# vertices in order around the face; the normal base, a vertex on\n"
            "# the face, and the normal tip, a short way out along its outward\n"
            "# normal (the face shows while the tip is not farther from the eye\n"
            "# than the base); the colour attribute, 1 to 14. Numbered from 1.\n");
        const int32_t faces = count("faces");
        for (int f = 1; f <= faces; ++f) {
            // The count is both printed and used as the loop bound. With 4 corners the record
            // takes 4 + 4 = 8 values, printed as "4  a b c d  base tip  colour".
            const int32_t corners = value();
            gap();
            for (int k = 0; k < corners; ++k) value();
            gap();
            value();
            value();
            gap();
            value();
            endRecord("face " + std::to_string(f));
        }
    }

    void objects() {
        section(
            "# Objects, at most 800: the position x, y, z; the face count k (0 to\n"
            "# 10, at most 799 in the whole world); k face numbers; the size, whose\n"
            "# square times 3 is the squared radius of the collision sphere (a\n"
            "# cube's half-edge reaches its corners).\n");
        const int32_t objects = count("objects");
        for (int b = 1; b <= objects; ++b) {
            for (int j = 0; j < 3; ++j) value();
            gap();
            const int32_t listed = value();
            gap();
            for (int k = 0; k < listed; ++k) value();
            // With no faces listed, the gap after the count already sets the size apart, so a
            // second one would only widen it.
            if (listed > 0) gap();
            value();
            endRecord("object " + std::to_string(b));
        }
    }

    WorldReader reader_;
    std::string text_;
    bool lineStart_ = true;
};

}  // namespace

std::string commentedWorld(std::span<const int32_t> values) { return Printer(values).run(); }

}  // namespace tarnwick
