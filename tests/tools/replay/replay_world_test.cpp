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

namespace tarnwick::replay {
namespace {

namespace fs = std::filesystem;

class ReplayWorldTest : public tarnwick::testing::TempFolderTest {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    int run(const std::vector<std::string>& args) {
        std::FILE* out = std::tmpfile();
        std::ostringstream errors;
        const int status = runReplay(args, out, errors);
        std::rewind(out);
        output.clear();
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) output.append(buffer, n);
        std::fclose(out);
        errorText = errors.str();
        return status;
    }

    std::string builtInText() const { return commentedWorld(worldData()); }

    std::string output;
    std::string errorText;
};

// Into the first tower and back: the bounce shows in the trace.
constexpr const char* flight = "60 75 0 -\n40 75 75 A\n";

TEST_F(ReplayWorldTest, TheBuiltInWorldReadFromItsFileFliesTheSameFramesAndAnotherWorldOthers) {
    ASSERT_EQ(run({"--print-world"}), 0) << errorText;
    EXPECT_EQ(output, builtInText());
    const std::string script = write("flight.txt", flight);
    ASSERT_EQ(run({"--trace", script}), 0) << errorText;
    const std::string builtIn = output;
    ASSERT_EQ(run({"--trace", "--world", write("same.world", builtInText()), script}), 0) << errorText;
    EXPECT_EQ(output, builtIn);

    // The first cube, straight ahead, moved aside.
    std::string moved = builtInText();
    const std::string first = "0 50 0  5  1 2 3 4 5  50  # object 1";
    moved.replace(moved.find(first), first.size(), "0 50 -3000  5  1 2 3 4 5  50");
    ASSERT_EQ(run({"--trace", "--world", write("moved.world", moved), script}), 0) << errorText;
    EXPECT_NE(output, builtIn);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), std::count(builtIn.begin(), builtIn.end(), '\n'));
}

TEST_F(ReplayWorldTest, ABadWorldIsOneLineAndStatusTwoAndNothingIsFlown) {
    std::string bad = builtInText();
    const size_t at = bad.find("19  # objects");
    bad.replace(at, 2, "801");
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

    EXPECT_EQ(run({"--trace", "--world", world, recording}), 0) << errorText;
    EXPECT_EQ(run({"--trace", recording}), 2);
    EXPECT_EQ(output, "");
    EXPECT_EQ(errorText, "tarnwick-replay: " + recording + ": the flight was flown in the world \"aside\" (sha256 " +
                             hash.substr(0, 12) +
                             "), not in the built-in world; give that world's file with --world FILE\n");
    // A script that names no world flies in any.
    EXPECT_EQ(run({"--world", world, write("flight.txt", flight)}), 0) << errorText;
}

TEST_F(ReplayWorldTest, PrintingTheWorldFliesNothingSoGoesWithNoFlight) {
    EXPECT_EQ(run({"--print-world", write("flight.txt", flight)}), 2);
    EXPECT_NE(errorText.find("--print-world flies nothing, so it cannot go with SCRIPT"), std::string::npos)
        << errorText;
    EXPECT_EQ(run({"--print-world", "--trace"}), 2);
}

}  // namespace
}  // namespace tarnwick::replay
