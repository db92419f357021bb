#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

// The records of a world file as read, each with the line and column of
// its first word, for the checks that look at a record whole: what a face's
// corners make, where a dial lies, what an object's sphere holds. A record
// is listed once all its values are read; sound when every one of them is
// in its range (an unsound one has its problem already). Records are
// numbered from 1 in the file, so record k is at index k - 1.
struct RecordPlace {
    int64_t line = 0;
    int64_t column = 0;
};

struct PaletteRecord {
    RecordPlace place;  // of the palette count
    int64_t entries = 0;
};

struct DialRecord {
    RecordPlace place;
    int64_t centreX = 0;
    int64_t centreY = 0;
    int64_t radius = 0;
    bool sound = true;
};

struct VertexRecord {
    RecordPlace place;
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
    bool sound = true;
};

struct FaceRecord {
    RecordPlace place;
    std::vector<int64_t> corners;  // vertex numbers, in order around the face
    int64_t normalBase = 0;
    int64_t normalTip = 0;
    bool sound = true;
};

struct ObjectRecord {
    RecordPlace place;
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
    std::vector<int64_t> faces;  // face numbers
    int64_t size = 0;
    bool sound = true;
};

struct WorldRecords {
    std::optional<PaletteRecord> palette;
    std::vector<DialRecord> dials;
    std::vector<VertexRecord> vertices;
    std::vector<FaceRecord> faces;
    std::vector<ObjectRecord> objects;
};

}  // namespace tarnwick
