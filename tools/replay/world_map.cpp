/*
 * Draws a loaded world from above, with the start, the track flown, a grid and a key. drawWorldMap
 * reads the world into tables of its own, gathers the bounds of the start, the track and the
 * shapes' corners, and fits a view to them. It then paints layer upon layer through one Canvas,
 * later ones covering earlier ones. World positions become pixels through the view's column and
 * row, and Canvas drops what falls outside the picture. writeWorldMap, built only with PNG
 * support, turns the finished pixels into RGB rows.
 */
#include "replay/world_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "common/conversions.h"
#include "display/font_8x8.h"
#include "display/raster_display.h"
#include "flight/flight_state.h"
#include "hosts/shared/page_colours.h"
#include "world/world_reader.h"
#include "world/world_tables.h"

#if TARNWICK_REPLAY_PNG
#include "hosts/native/png_writing.h"
#endif

namespace tarnwick::replay {

namespace {

constexpr double minimumSpan = 400;   // world units across a map of next to nothing
constexpr double marginShare = 0.06;  // of the longer span, on every side
constexpr int startRadius = 6;        // pixels
constexpr int headingLength = 22;     // pixels from the start's centre
// Signed 16-bit positions run from -32768 to 32767 and then wrap, so the seam is drawn at both
// -32768 and 32768.
constexpr int32_t seam = 32768;
constexpr int seamDash = 10;  // pixels drawn, then
constexpr int seamGap = 6;    // pixels left

struct Point {
    int32_t x = 0;
    int32_t z = 0;
};

// The world as the program loads it: the palette through a display set as
// the program sets it, so attributes the world leaves alone keep the
// display's own colours, and the shapes in the program's own tables.
struct MapWorld {
    WorldTables tables;
    AttributeColours colours{};
};

// One reader is handed from the palette to the shapes, so these calls must keep their order, with
// the tables sized before the shapes go in. The colours are taken last, once both loaders are done
// with the display.
void loadMapWorld(const LoadedWorld& world, MapWorld& map) {
    RasterDisplay display;
    display.setMode();
    WorldReader reader(world.stream());
    loadDialsAndPalette(reader, map.tables, display);
    sizeWorldTables(map.tables);
    loadShapes(reader, map.tables, display);
    map.colours = attributeColours(display.palette());
}

// An object's shapes sit at its position, unwrapped: a shape that reaches
// over the seam is drawn whole, past the seam's line.
Point cornerOf(const WorldObject& object, const ShapeVertex& vertex) {
    // The sum is held in 32 bits: 32000 + 1000 stays 33000, where 16 bits would turn it into
    // -32536.
    return {int32_t{object.x} + vertex.x, int32_t{object.z} + vertex.z};
}

struct Bounds {
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool any = false;

    void add(double x, double z) {
        // The first point sets all four limits. Without this the initial zeros would pull the
        // origin into the map: a lone point at 500 would give 0 to 500.
        if (!any) {
            minX = maxX = x;
            minZ = maxZ = z;
            any = true;
            return;
        }
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    }
};

MapView fitView(const Bounds& bounds) {
    const double spanX = bounds.maxX - bounds.minX;
    const double spanZ = bounds.maxZ - bounds.minZ;
    // The minimum also keeps the scale finite when all points coincide: 400 units plus two margins
    // of 24 make 448 across.
    const double longer = std::max({spanX, spanZ, minimumSpan});
    const double margin = longer * marginShare;
    MapView view;
    view.centreX = (bounds.minX + bounds.maxX) / 2;
    view.centreZ = (bounds.minZ + bounds.maxZ) / 2;
    // The long side has mapLongSide - 1 steps between its pixel centres. Spans of 1000 by 200 have
    // margins of 60, so those steps cover 1120 units.
    view.scale = (mapLongSide - 1) / (longer + 2 * margin);
    const auto shorter = [&](double span) {
        // The margin comes from the longer span here too: a span of 200 beside one of 1000 covers
        // 320 units. The 1 added turns steps between pixels into a count of pixels, and the clamp
        // keeps a very flat world from becoming a sliver.
        return std::clamp(static_cast<int>(std::ceil((span + 2 * margin) * view.scale)) + 1, mapShortSide, mapLongSide);
    };
    view.width = spanX >= spanZ ? mapLongSide : shorter(spanX);
    view.height = spanX >= spanZ ? shorter(spanZ) : mapLongSide;
    return view;
}

// The picture being drawn, in pixel coordinates.
class Canvas {
public:
    // Sizes the pixels from map.view, so the view must be set before a Canvas is made. The map is
    // held by reference and must outlive it.
    explicit Canvas(WorldMap& map) : map_(map) {
        map_.pixels.assign(static_cast<size_t>(map.view.width) * map.view.height, mapBackground);
    }

    // Pixels off the picture are dropped without a word; dots, the start's ring and text near an
    // edge rely on this.
    void plot(int x, int y, uint32_t colour) {
        if (x < 0 || y < 0 || x >= map_.view.width || y >= map_.view.height) return;
        map_.pixels[static_cast<size_t>(y) * map_.view.width + x] = colour;
    }

    // The part of the segment on the picture, whatever its length.
    void line(double x0, double y0, double x1, double y1, uint32_t colour) {
        // Clipping comes first, so the rounding and the loop below deal only with ends on the
        // picture, however far away the segment began.
        if (!clip(x0, y0, x1, y1)) return;
        int x = static_cast<int>(std::lround(x0)), y = static_cast<int>(std::lround(y0));
        const int xEnd = static_cast<int>(std::lround(x1)), yEnd = static_cast<int>(std::lround(y1));
        const int dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y);
        const int stepX = x < xEnd ? 1 : -1, stepY = y < yEnd ? 1 : -1;
        // Bresenham's algorithm with one error term for both axes, dy being kept negative. From
        // (0,0) to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
        for (int error = dx + dy;;) {
            plot(x, y, colour);
            if (x == xEnd && y == yEnd) return;
            // Both tests use this one value, taken before either changes error, so a single pass
            // can step in x and y and move diagonally.
            const int twice = 2 * error;
            if (twice >= dy) error += dy, x += stepX;
            if (twice <= dx) error += dx, y += stepY;
        }
    }

    void text(int left, int top, const std::string& words, uint32_t colour) {
        for (const char c : words) {
            const Glyph& glyph = glyphFor(c);
            for (int row = 0; row < cellSize; ++row) {
                for (int bit = 0; bit < cellSize; ++bit) {
                    // The high bit of a glyph's row is its leftmost pixel.
                    if (glyph[row] & (0x80 >> bit)) plot(left + bit, top + row, colour);
                }
            }
            left += cellSize;
        }
    }

private:
    // Liang-Barsky against the pixel centres' rectangle: false when nothing
    // of the segment is on it.
    bool clip(double& x0, double& y0, double& x1, double& y1) const {
        const double dx = x1 - x0, dy = y1 - y0;
        double enter = 0, leave = 1;
        const double maxX = map_.view.width - 1, maxY = map_.view.height - 1;
        // One entry for each edge: left, right, top, bottom. A negative p means the segment is
        // heading inward across that edge, a positive one outward. With maxX 100, a level segment
        // from x -50 to 150 enters at 50/200 = 0.25 and leaves at 150/200 = 0.75, which gives 0 to
        // 100.
        const double p[] = {-dx, dx, -dy, dy};
        const double q[] = {x0, maxX - x0, y0, maxY - y0};
        for (int i = 0; i < 4; ++i) {
            // Parallel to this edge, so there is no crossing to divide for: the segment lies
            // wholly outside it or is not limited by it. A segment of no length takes this path
            // four times and survives as a point.
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0) {
                enter = std::max(enter, t);
            } else {
                leave = std::min(leave, t);
            }
        }
        if (enter > leave) return false;
        // The far end is worked out first, because both ends are measured from the original x0 and
        // y0.
        x1 = x0 + leave * dx, y1 = y0 + leave * dy;
        x0 += enter * dx, y0 += enter * dy;
        return true;
    }

    WorldMap& map_;
};

// 1, 2 or 5 times a power of ten: some eight lines across the longer side.
double gridStep(const MapView& view) {
    const double across = std::max(view.width, view.height) / view.scale;
    const double raw = across / 8;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the first step not below raw. 3000 units give raw 375 and power 100, hence 500; 6400
    // units give raw 800, which is past 5 times 100, hence the 1000 returned after the loop.
    for (const double step : {1.0, 2.0, 5.0}) {
        if (step * power >= raw) return step * power;
    }
    return 10 * power;
}

void drawGrid(Canvas& canvas, const MapView& view) {
    const double step = gridStep(view);
    const double halfWidth = (view.width - 1) / 2.0 / view.scale;
    const double halfHeight = (view.height - 1) / 2.0 / view.scale;
    // Starts at the first multiple of the step inside the view, so the lines stand on round
    // coordinates: a left edge at -1300 with a step of 500 begins at -1000.
    for (double x = std::ceil((view.centreX - halfWidth) / step) * step; x <= view.centreX + halfWidth; x += step) {
        canvas.line(view.column(x), 0, view.column(x), view.height - 1, mapGrid);
    }
    for (double z = std::ceil((view.centreZ - halfHeight) / step) * step; z <= view.centreZ + halfHeight; z += step) {
        canvas.line(0, view.row(z), view.width - 1, view.row(z), mapGrid);
    }
}

bool seamInView(const MapView& view) {
    for (const int32_t at : {-seam, seam}) {
        const double column = view.column(at), row = view.row(at);
        if ((column >= 0 && column <= view.width - 1) || (row >= 0 && row <= view.height - 1)) return true;
    }
    return false;
}

// The key, on a plate of the background so that nothing drawn runs through it.
void drawKey(Canvas& canvas, const MapView& view) {
    // The cast drops no fraction: fitView shows at least 448 units, so the step is 100 or more.
    std::string key = "grid " + std::to_string(static_cast<int64_t>(gridStep(view))) + ", x right, z up";
    if (seamInView(view)) key += ", dashes: the 16-bit seam";
    const int left = cellSize, top = view.height - 2 * cellSize;
    for (int y = top - 2; y < top + cellSize + 2; ++y) {
        for (int x = left - 2; x < left + cellSize * static_cast<int>(key.size()) + 2; ++x) {
            canvas.plot(x, y, mapBackground);
        }
    }
    canvas.text(left, top, key, mapLabel);
}

// Dashes, so the seam is not taken for a shape's edge or the track.
void drawSeam(Canvas& canvas, const MapView& view) {
    for (const int32_t at : {-seam, seam}) {
        // The pattern repeats after 16 pixels: a dash on 0 to 9, the next on 16 to 25.
        for (double from = 0; from < std::max(view.width, view.height); from += seamDash + seamGap) {
            const double to = from + seamDash - 1;
            canvas.line(view.column(at), from, view.column(at), std::min<double>(to, view.height - 1), mapSeam);
            canvas.line(from, view.row(at), std::min<double>(to, view.width - 1), view.row(at), mapSeam);
        }
    }
}

void drawDot(Canvas& canvas, double x, double y, double radius, uint32_t colour) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    const int reach = static_cast<int>(std::ceil(radius));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            // Radius 2.5 fills a 5 by 5 square less its corners, and radius 1.5 a full 3 by 3
            // square.
            if (std::hypot(dx, dy) <= radius) canvas.plot(cx + dx, cy + dy, colour);
        }
    }
}

// Points into the tables of the MapWorld, which must stay alive and unchanged while these are in
// use.
struct PlacedFace {
    const WorldObject* object;
    const FaceDef* face;
    double height;  // the corners' mean y
};

void drawFaces(Canvas& canvas, const MapView& view, const MapWorld& world, const std::vector<PlacedFace>& faces) {
    for (const PlacedFace& placed : faces) {
        const FaceDef& face = *placed.face;
        // Only the low four bits choose the colour, so 17 draws as 1.
        const uint32_t colour = world.colours[face.colour & 15];
        for (int j = 1; j <= face.cornerCount; ++j) {
            // Corners count from 1 and the last joins the first: three corners give 1-2, 2-3 and
            // 3-1.
            const int next = j == face.cornerCount ? 1 : j + 1;
            const Point from = cornerOf(*placed.object, world.tables.vertices[face.entries[j]]);
            const Point to = cornerOf(*placed.object, world.tables.vertices[face.entries[next]]);
            canvas.line(view.column(from.x), view.row(from.z), view.column(to.x), view.row(to.z), colour);
        }
    }
}

void drawTrack(Canvas& canvas, const MapView& view, std::span<const TrackPoint> track) {
    const auto segment = [&](double x0, double z0, double x1, double z1) {
        canvas.line(view.column(x0), view.row(z0), view.column(x1), view.row(z1), mapTrack);
    };
    for (size_t i = 1; i < track.size(); ++i) {
        const TrackPoint from = track[i - 1], to = track[i];
        // The step the helicopter took, in the 16-bit arithmetic that moved it.
        const int dx = wrap16(to.posX - from.posX), dz = wrap16(to.posZ - from.posZ);
        // From 32760 to -32766 the wrapped step is 10, and 32760 + 10 is not -32766, so the seam
        // was crossed. The two pieces are then 32760 to 32770 and -32776 to -32766; a single line
        // would run across the whole map.
        if (from.posX + dx == to.posX && from.posZ + dz == to.posZ) {
            segment(from.posX, from.posZ, to.posX, to.posZ);
        } else {
            // Over the seam: up to it on one side, on from it on the other.
            segment(from.posX, from.posZ, from.posX + dx, from.posZ + dz);
            segment(to.posX - dx, to.posZ - dz, to.posX, to.posZ);
        }
    }
    // Marks where the flight ended. A track of one point or none leaves no mark.
    if (track.size() > 1) drawDot(canvas, view.column(track.back().posX), view.row(track.back().posZ), 2.5, mapTrack);
}

void drawStart(Canvas& canvas, const MapView& view) {
    // The start comes from a default FlightState, not from the track, so it is drawn without a
    // flight too.
    const FlightState start;
    const double x = view.column(start.posX), y = view.row(start.posZ);
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int dy = -startRadius - 1; dy <= startRadius + 1; ++dy) {
        for (int dx = -startRadius - 1; dx <= startRadius + 1; ++dx) {
            // Keeps pixels whose distance from the centre lies between 5.4 and 6.6, a ring about
            // one pixel thick.
            if (std::abs(std::hypot(dx, dy) - startRadius) < 0.6) canvas.plot(cx + dx, cy + dy, mapStart);
        }
    }
    drawDot(canvas, x, y, 1.5, mapStart);
    // Heading h faces (sin h, cos h) in x and z, as the controls move it.
    const double angle = start.heading * std::numbers::pi / 180;
    // Rows grow downward while z grows upward, hence the minus: heading 0 points up and heading 90
    // points right. The length is in pixels, whatever the scale.
    canvas.line(x, y, x + headingLength * std::sin(angle), y - headingLength * std::cos(angle), mapStart);
}

}  // namespace

WorldMap drawWorldMap(const LoadedWorld& world, std::span<const TrackPoint> track) {
    MapWorld loaded;
    loadMapWorld(world, loaded);

    std::vector<PlacedFace> faces;
    Bounds bounds;
    const FlightState start;
    // The start always counts, so the bounds are never empty and the start is on the picture even
    // when the shapes lie far off.
    bounds.add(start.posX, start.posZ);
    for (const TrackPoint& point : track) bounds.add(point.posX, point.posZ);
    const WorldTables& tables = loaded.tables;
    // Objects, their faces and the faces' corners are all counted from 1.
    for (int b = 1; b <= tables.objectCount; ++b) {
        const WorldObject& object = tables.objects[b];
        for (int k = 1; k <= object.faceCount; ++k) {
            const FaceDef& face = tables.faceDefs[object.faceIndex[k]];
            double heights = 0;
            for (int j = 1; j <= face.cornerCount; ++j) {
                const ShapeVertex& vertex = tables.vertices[face.entries[j]];
                const Point corner = cornerOf(object, vertex);
                bounds.add(corner.x, corner.z);
                heights += int32_t{object.y} + vertex.y;
            }
            faces.push_back({&object, &face, heights / face.cornerCount});
        }
    }
    // Low faces are drawn first, so the edges of higher ones end up on top, as seen from above.
    // The stable sort keeps faces of equal height in table order, and so the same world gives the
    // same picture.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const PlacedFace& a, const PlacedFace& b) { return a.height < b.height; });

    WorldMap map;
    map.view = fitView(bounds);
    Canvas canvas(map);
    // The order sets what covers what: the grid lies under everything, the track over the shapes,
    // and the key's plate blanks what is beneath it.
    drawGrid(canvas, map.view);
    drawSeam(canvas, map.view);
    drawFaces(canvas, map.view, loaded, faces);
    drawTrack(canvas, map.view, track);
    drawStart(canvas, map.view);
    drawKey(canvas, map.view);
    return map;
}

#if TARNWICK_REPLAY_PNG

bool writeWorldMap(AtomicFile& file, const std::string& path, const WorldMap& map, std::string& error) {
    return writeRgbPng(
        file, path, map.view.width, map.view.height,
        [&map](int y, uint8_t* row) {
            for (int x = 0; x < map.view.width; ++x) {
                const uint32_t rgb = map.at(x, y);
                // The casts keep one byte each, so 0x123456 is stored as 0x12, 0x34, 0x56 and bits
                // above the lowest 24 are ignored.
                row[x * 3 + 0] = static_cast<uint8_t>(rgb >> 16);
                row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(rgb);
            }
        },
        error);
}

#endif

}  // namespace tarnwick::replay
