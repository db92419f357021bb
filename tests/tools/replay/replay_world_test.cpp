// The replay tool in a world read from a file: the same program in the
// built-in world written out, another program in another world, and a bad
// world or a recording flown elsewhere refused before anything runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/shared/world_identity.h"
#include "replay/replay_run.h"
#include "support/temp_folder.h"
#include "world/world_data.h"
#include "world/world_printing.h"
#include "replay_tool_test.h"

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;

// The tests edit builtInText by searching for exact pieces of the printed text, its spacing and #
// comments included. A piece that is no longer there makes find return npos and replace or erase
// throw, so a change in the printed layout ends a test instead of letting it run on an unchanged
// world.
class ReplayWorldTest : public testing::ReplayToolTest {
protected:
    std::string builtInText() const { return commentedWorld(worldData()); }
};

// Into the first tower and back: the bounce shows in the trace.
constexpr const char* flight = "60 75 0 -\n40 75 75 A\n";

TEST_F(ReplayWorldTest, TheBuiltInWorldReadFromItsFileFliesTheSameFramesAndAnotherWorldOthers) {
    ASSERT_EQ(run({"--print-world"}), 0) << errorText;
    EXPECT_EQ(output, builtInText());
    const std::string script = write("flight.txt", flight);
    ASSERT_EQ(run({"--trace", script}), 0) << errorText;
    // A copy, because the next run replaces output.
    const std::string builtIn = output;
    ASSERT_EQ(run({"--trace", "--world", write("same.world", builtInText()), script}), 0) << errorText;
    EXPECT_EQ(output, builtIn);

    // The first cube, straight ahead, moved aside.
    std::string moved = builtInText();
    // An object's line gives its position, the number of its faces, those faces and its size: here
    // (0, 50, 0), five faces, 1 to 5, and 50. The replacement changes only z, from 0 to -3000.
    const std::string first = "0 50 0  5  1 2 3 4 5  50  # object 1";
    moved.replace(moved.find(first), first.size(), "0 50 -3000  5  1 2 3 4 5  50");
    ASSERT_EQ(run({"--trace", "--world", write("moved.world", moved), script}), 0) << errorText;
    EXPECT_NE(output, builtIn);
    // The script sets how long the flight lasts, so both traces have the same number of lines and
    // must differ within them.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), std::count(builtIn.begin(), builtIn.end(), '\n'));
}

TEST_F(ReplayWorldTest, ABadWorldIsOneLineAndStatusTwoAndNothingIsFlown) {
    std::string bad = builtInText();
    const size_t at = bad.find("19  # objects");
    // Only the count changes, from 19 to one more than the table holds; the text still lists 19
    // objects.
    bad.replace(at, 2, "801");
    // The newlines ahead of the count, plus one, give its line number. The replacement starts at
    // that same place, so the text counted here is unchanged.
    const auto line = std::to_string(std::count(bad.begin(), bad.begin() + static_cast<ptrdiff_t>(at), '\n') + 1);
    const std::string path = write("bad.world", bad);
    EXPECT_EQ(run({"--trace", "--world", path, write("flight.txt", flight)}), 2);
    EXPECT_EQ(output, "");
    EXPECT_EQ(errorText,
              path + ":" + line + ":1: the object count must be 0 to 800 (the object table holds 800), found 801\n");
    EXPECT_EQ(run({"--print-world", "--world", path}), 2);
    EXPECT_EQ(run({"--trace", "--world", (dir / "missing.world").string(), write("flight.txt", flight)}), 2);
    EXPECT_NE(errorText.find("missing.world: cannot read the file: No such file or directory"), std::string::npos)
        << errorText;
}

TEST_F(ReplayWorldTest, ARecordingPlaysOnlyInTheWorldItWasFlownIn) {
    std::string moved = builtInText();
    moved.replace(moved.find("0 50 0  5"), 9, "0 50 -900  5");
    const std::string world = write("aside.world", moved);
    // What a recording in that world opens with.
    std::vector<int32_t> values;
    {
        std::istringstream words(moved);
        // Rebuilds the world's values as plain numbers, since the hash is taken over them and not
        // over the text. At a word that starts with #, getline drops the rest of that line; >> has
        // left the newline unread, so the next line is kept.
        for (std::string word; words >> word;) {
            if (word[0] == '#') {
                std::getline(words, word);
            } else {
                values.push_back(std::stoi(word));
            }
        }
    }
    const std::string hash = worldHash(values);
    const std::string recording =
        write("recording.txt", "# tarnwick 1, 60 frames per second\n# world sha256:" + hash + " aside\n" + flight);

    // With its own world the recording plays, so the refusal in the next run is down to the world
    // alone.
    EXPECT_EQ(run({"--trace", "--world", world, recording}), 0) << errorText;
    EXPECT_EQ(run({"--trace", recording}), 2);
    EXPECT_EQ(output, "");
    EXPECT_EQ(errorText, "tarnwick-replay: " + recording + ": the flight was flown in the world \"aside\" (sha256 " +
                             hash.substr(0, 12) +
                             "), not in the built-in world; give that world's file with --world FILE\n");
    // A script that names no world flies in any.
    EXPECT_EQ(run({"--world", world, write("flight.txt", flight)}), 0) << errorText;
}

TEST_F(ReplayWorldTest, CheckingAWorldListsEveryRefusalAndWarningInTheOrderOfTheFile) {
    const std::string good = write("good.world", builtInText());
    EXPECT_EQ(run({"--check-world", good}), 0) << errorText;
    EXPECT_EQ(output, good + ": 0 refusals, 0 warnings: it flies\n");
    EXPECT_EQ(errorText, "");

    // A short palette (a warning), a face colour out of range and a bow tie
    // (refusals), told in the order of the file whatever found them.
    std::string text = builtInText();
    // Corners 6 and 7 change places. The sides 5 to 7 and 6 to 8 are then the diagonals of the
    // face, which cross.
    text.replace(text.find("4  5 6 7 8  17 18  7"), 20, "4  5 7 6 8  17 18  7");
    // The colour is the last number of the face and starts at character 19 of its line, the column
    // expected below.
    text.replace(text.find("4  2 3 7 6  9 10  8"), 19, "4  2 3 7 6  9 10  15");
    // The count and the entry must go together, or the numbers after the palette would be read one
    // place out. Taking out the entry also moves the later lines up by one, and the line numbers
    // expected below allow for that.
    text.replace(text.find("15  # palette entries"), 2, "14");
    text.erase(text.find("0  # attribute 15\n"), 18);
    const std::string bad = write("bad.world", text);
    EXPECT_EQ(run({"--check-world", bad}), 2);
    const std::vector<std::string> told = {
        bad + ":18:1: warning: the palette sets attributes 1 to 14 of the 15",
        bad + ":75:1: face 1's sides from corner 1 to 2 and from corner 3 to 4 cross (a bow tie)",
        bad + ":78:19: face 4's colour attribute must be 1 to 14",
        bad + ": 2 refusals, 1 warning: refused",
    };
    std::istringstream lines(output);
    std::string line;
    // Each expected text is compared with the start of its line, in turn; the getline that must
    // fail after the loop rules out a fifth line.
    for (const std::string& start : told) {
        ASSERT_TRUE(std::getline(lines, line)) << output;
        EXPECT_EQ(line.substr(0, start.size()), start);
    }
    EXPECT_FALSE(std::getline(lines, line)) << line;

    // A world that flies with warnings tells them as it flies, and the
    // check says it flies.
    text = builtInText();
    text.replace(text.find("15  # palette entries"), 2, "14");
    text.erase(text.find("0  # attribute 15\n"), 18);
    const std::string warned = write("warned.world", text);
    EXPECT_EQ(run({"--check-world", warned}), 0);
    EXPECT_EQ(run({"--world", warned, write("flight.txt", flight)}), 0);
    // The path is followed by 25 characters, up to "the palet". In flight the warning is on the
    // standard error, while --check-world lists it on the standard output.
    EXPECT_EQ(errorText.substr(0, warned.size() + 25), warned + ":18:1: warning: the palet") << errorText;

    EXPECT_EQ(run({"--check-world", (dir / "missing.world").string()}), 2);
    EXPECT_EQ(output, "");
    EXPECT_NE(errorText.find("missing.world: cannot read the file"), std::string::npos) << errorText;
}

TEST_F(ReplayWorldTest, CheckingAWorldFliesNothingSoGoesWithNothingElse) {
    const std::string world = write("w.world", builtInText());
    const std::string script = write("flight.txt", flight);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--check-world", world, script},
             {"--check-world", world, "--world", world},
             {"--check-world", world, "--trace"},
             {"--check-world", world, "--print-world"},
         }) {
        // The world is good and passes the check by itself, so status 2 and the missing verdict
        // come from the added argument.
        EXPECT_EQ(run(args), 2) << args.back();
        EXPECT_EQ(output.find("it flies"), std::string::npos);
        EXPECT_NE(errorText.find("--check-world checks its own FILE and flies nothing, so it cannot go with"),
                  std::string::npos)
            << errorText;
    }
    // A FILE it must have, and not an option taken for one.
    EXPECT_EQ(run({"--check-world"}), 2);
    EXPECT_EQ(run({"--check-world", "--trace"}), 2);
    EXPECT_EQ(output, "");
}

TEST_F(ReplayWorldTest, PrintingTheWorldFliesNothingSoGoesWithNoFlight) {
    EXPECT_EQ(run({"--print-world", write("flight.txt", flight)}), 2);
    EXPECT_NE(errorText.find("--print-world flies nothing, so it cannot go with SCRIPT"), std::string::npos)
        << errorText;
    // This run names no script: --trace by itself is enough for a refusal.
    EXPECT_EQ(run({"--print-world", "--trace"}), 2);
}

}  // namespace
}  // namespace tarnwick::replay
