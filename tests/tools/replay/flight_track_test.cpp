/*
 * Flies one script twice, through runReplay's printed trace and through flyTrack, and expects the
 * same points from both. The trace goes to a temporary file, is read back and reduced to x and z,
 * with consecutive repeats dropped.
 */
#include "replay/flight_track.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "replay/replay_run.h"
#include "support/temp_folder.h"

namespace tarnwick::replay {
namespace {

class FlightTrackTest : public tarnwick::testing::TempFolderTest {};

// Climbing on the spot, forward into the tower and bounced off it, then a
// turn: still frames, moving ones and a bounce back.
TEST_F(FlightTrackTest, TheTrackIsWhereEachFrameOfTheTraceIsLeavingOutFramesThatStayPut) {
    const char* text = "30 75 75 A\n60 75 0 -\n60 150 75 -\n";
    const std::string script = (dir / "flight.txt").string();
    std::FILE* file = std::fopen(script.c_str(), "w");
    std::fputs(text, file);
    std::fclose(file);

    std::FILE* out = std::tmpfile();
    std::ostringstream errors;
    ASSERT_EQ(runReplay({script, "--trace"}, out, errors), 0) << errors.str();
    std::rewind(out);
    std::vector<TrackPoint> traced;
    int64_t frame = 0;
    int x = 0, y = 0, z = 0, rest[7];
    while (std::fscanf(out, "%" SCNd64 " %d %d %d %d %d %d %d %d %d %d", &frame, &x, &y, &z, &rest[0], &rest[1],
                       &rest[2], &rest[3], &rest[4], &rest[5], &rest[6]) == 11) {
        const TrackPoint point{static_cast<int16_t>(x), static_cast<int16_t>(z)};
        // Only a repeat of the last point is dropped, so a position returned to later is kept.
        if (traced.empty() || traced.back() != point) traced.push_back(point);
    }
    std::fclose(out);
    // The script's lines add up to 30 + 60 + 60 frames.
    ASSERT_EQ(frame, 150);

    const ParseResult parsed = parseScript(std::string_view(text), "flight");
    std::vector<TrackPoint> track;
    ASSERT_EQ(flyTrack(parsed.script, LoadedWorld{}, track, errors), 0);
    EXPECT_EQ(track, traced);
    // Equality alone would also hold for two nearly empty tracks; these bounds require real
    // movement and some frames left out.
    EXPECT_GT(track.size(), 30u);
    EXPECT_LT(track.size(), 150u);
}

}  // namespace
}  // namespace tarnwick::replay
