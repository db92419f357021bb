/*
 * Checks a world written as text against the limits of the tables before it is loaded.
 * readWorldFile runs one WorldCheck, which takes the sections in stream order. That order matters:
 * the vertex count bounds the numbers in the faces, and the face count those in the objects. Every
 * value goes through take, which appends it to values_, counts included, so the result has the
 * same layout as the built-in stream. The first problem throws a Refusal that unwinds to
 * readWorldFile, which returns the problem and no values.
 */
#include "world/world_file.h"

#include <cstring>
#include <string>

#include "common/attributes_and_limits.h"
#include "world/world_tables.h"
#include "world/world_tokens.h"

namespace tarnwick {

namespace {

// The largest size whose 3 size^2, the collision radius squared, fits the
// 32 bits it is kept in: 3 x 26754^2 = 2147329548.
constexpr int64_t maxObjectSize = 26754;
constexpr int64_t minDials = 2;  // dial 2 carries the heading needle
constexpr int64_t paletteLimit = 15;
constexpr int64_t colourLimit = 15;
constexpr int64_t minCorners = 3;
constexpr int64_t lowestFaceColour = 1;
constexpr int64_t highestFaceColour = borderAttribute - 1;

// Raised at the first problem; readWorldFile turns it into the result.
struct Refusal {
    WorldProblem problem;
};

std::string numbered(const char* what, int number) { return std::string(what) + " " + std::to_string(number); }

// Walks the stream in the loader's order, each value checked against the
// range of the field it fills.
class WorldCheck {
public:
    explicit WorldCheck(ByteSource& source) : tokens_(source) {}

    std::vector<int32_t> run() {
        // Enough for the largest stream the limits let through, so the vector does not grow while
        // reading: 41 values for dials, 16 for the palette, 2401 for vertices, 12801 for faces and
        // 4800 for objects make 20059.
        values_.reserve(27500);
        dialsAndPalette();
        vertices();
        faces();
        objects();
        // Asking for one more word also brings out a read error or an excess of size that shows
        // only after the last value.
        if (WorldToken token; nextWord(token)) {
            refuseAt(token, "the world ends with the last object's size, but more follows");
        }
        // A member is not moved implicitly on return; the explicit move spares a copy and makes
        // run good for one call.
        return std::move(values_);
    }

private:
    // The next value, which must be a whole number from low to high; what
    // names it and why gives the limit's reason.
    int64_t take(const std::string& what, int64_t low, int64_t high, const char* why) {
        WorldToken token;
        if (!nextWord(token)) refuseHere("the file ends where " + what + " should be");
        if (!token.isNumber) refuseAt(token, what + " must be a whole number", token.text);
        // tooLarge is tested first, so the range test never relies on the value of a number too
        // big to hold; the message then quotes the text as written.
        if (token.tooLarge || token.value < low || token.value > high) {
            const std::string found = token.tooLarge ? token.text : std::to_string(token.value);
            refuseAt(token, what + " must be " + std::to_string(low) + " to " + std::to_string(high) + " (" + why +
                                "), found " + found);
        }
        // Callers get only the number back; the token is kept so that objects can still point at a
        // face count after take has accepted it.
        last_ = token;
        // The cast loses nothing, because every caller's range lies within 32 bits.
        values_.push_back(static_cast<int32_t>(token.value));
        return token.value;
    }

    int64_t take16(const std::string& what, const char* why = "a 16-bit integer") {
        return take(what, INT16_MIN, INT16_MAX, why);
    }

    void dialsAndPalette() {
        const int64_t dials = take("the dial count", minDials, dialCapacity,
                                   "the dial table holds 10, and dial 2 carries the heading needle");
        for (int i = 1; i <= dials; ++i) {
            const std::string dial = numbered("dial", i);
            take16(dial + "'s centre x");
            take16(dial + "'s centre y");
            take16(dial + "'s radius");
            take(dial + "'s colour attribute", 0, colourLimit, "one of the display's 16 attributes");
        }
        const int64_t entries = take("the palette count", 0, paletteLimit, "the palette sets attributes 1 to 15");
        for (int a = 1; a <= entries; ++a) {
            take("the colour of attribute " + std::to_string(a), 0, colourLimit, "one of the display's 16 colours");
        }
    }

    void vertices() {
        vertexCount_ = take("the vertex count", 0, tableCapacity, "the vertex table holds 800");
        for (int v = 1; v <= vertexCount_; ++v) {
            const std::string vertex = numbered("vertex", v);
            take16(vertex + "'s x", "stored as a 16-bit integer");
            take16(vertex + "'s y", "stored as a 16-bit integer");
            take16(vertex + "'s z", "stored as a 16-bit integer");
        }
    }

    void faces() {
        faceCount_ = take("the face count", 0, tableCapacity, "the face table holds 800");
        // For example, 4, 5, 6, 7, 8, 17, 18, 7 is a face of four corners, vertices 5 to 8, with
        // normal base 17, normal tip 18 and colour 7.
        for (int f = 1; f <= faceCount_; ++f) {
            const std::string face = numbered("face", f);
            const int64_t corners = take(face + "'s corner count", minCorners, drawableCornerLimit,
                                         "fewer corners enclose no fill, and a face of more cannot be drawn");
            for (int k = 1; k <= corners; ++k) vertexNumber(face + "'s corner " + std::to_string(k));
            vertexNumber(face + "'s normal base");
            vertexNumber(face + "'s normal tip");
            take(face + "'s colour attribute", lowestFaceColour, highestFaceColour,
                 "15 is the border every fill stops at, and 0 covers the outlines");
        }
    }

    void vertexNumber(const std::string& what) {
        // Without this test the range would read 1 to 0, which no number can meet and no reader
        // could make sense of.
        if (vertexCount_ == 0) refuseNext(what + " names a vertex, but the world has none");
        take(what, 1, vertexCount_, "a vertex number");
    }

    void objects() {
        const int64_t objects = take("the object count", 0, tableCapacity, "the object table holds 800");
        int64_t listed = 0;
        for (int b = 1; b <= objects; ++b) {
            const std::string object = numbered("object", b);
            take16(object + "'s x");
            take16(object + "'s y");
            take16(object + "'s z");
            const int64_t faces = take(object + "'s face count", 0, objectFaceLimit, "an object lists at most 10");
            // The total runs over all objects, since one frame may have to list every face. After
            // 79 objects of 10 faces it is 790: a next object with 9 still passes, one with 10
            // makes 800 and is refused at its face count. Past the limit enterFace would silently
            // drop faces.
            listed += faces;
            if (listed > visibleFaceLimit) {
                refuseAt(last_, object + "'s faces bring the faces listed to " + std::to_string(listed) +
                                    ", more than the 799 one frame can show");
            }
            for (int j = 1; j <= faces; ++j) {
                const std::string what = object + "'s face " + std::to_string(j);
                if (faceCount_ == 0) refuseNext(what + " names a face, but the world has none");
                take(what, 1, faceCount_, "a face number");
            }
            // Size 26755 would give 2147490075, above the 32-bit maximum of 2147483647. The range
            // is symmetric because squaring drops the sign.
            take(object + "'s size", -maxObjectSize, maxObjectSize,
                 "its collision radius squared, 3 size^2, is a 32-bit integer");
        }
    }

    // The next word, false at the end; a file too large or unreadable is
    // refused where reading stopped.
    bool nextWord(WorldToken& token) {
        // refuseHere throws, so neither failing case falls through to the next or reaches the
        // final return.
        switch (tokens_.next(token)) {
        case WorldTokens::Status::Word: return true;
        case WorldTokens::Status::End: return false;
        case WorldTokens::Status::TooBig:
            refuseHere("the file is larger than " + std::to_string(maxWorldFileBytes) +
                       " bytes, the most a world file may hold");
        case WorldTokens::Status::ReadError:
            refuseHere(std::string("cannot read the file: ") + std::strerror(tokens_.errorNumber()));
        }
        return false;
    }

    [[noreturn]] void refuseAt(const WorldToken& token, const std::string& reason, const std::string& found = {}) {
        throw Refusal{WorldProblem{token.line, token.column, reason, found}};
    }

    [[noreturn]] void refuseHere(const std::string& reason) {
        throw Refusal{WorldProblem{tokens_.line(), tokens_.column(), reason, {}}};
    }

    // A problem with the value still to come, reported where it starts.
    [[noreturn]] void refuseNext(const std::string& reason) {
        // The offending word is only located, not checked, so it may be any word. At the end of
        // the file there is none, and the reading position stands in.
        if (WorldToken token; nextWord(token)) refuseAt(token, reason);
        refuseHere(reason);
    }

    WorldTokens tokens_;
    WorldToken last_;
    std::vector<int32_t> values_;
    int64_t vertexCount_ = 0;
    int64_t faceCount_ = 0;
};

}  // namespace

WorldFile readWorldFile(ByteSource& source) {
    WorldFile file;
    WorldCheck check(source);
    try {
        // Only a Refusal becomes a result; anything else thrown, such as a failed allocation,
        // passes on to the caller.
        file.values = check.run();
    } catch (const Refusal& refusal) {
        file.values.clear();
        // ok() tests for an empty reason, so every refusal must carry some text, or a failed read
        // would pass as a world.
        file.problem = refusal.problem;
    }
    return file;
}

}  // namespace tarnwick
