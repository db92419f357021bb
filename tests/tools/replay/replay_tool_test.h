#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_run.h"
#include "support/temp_folder.h"

namespace tarnwick::replay::testing {

// The replay tool run in-process, in a folder of the test's own: what it
// wrote on its standard output and on its standard error is kept.
class ReplayToolTest : public tarnwick::testing::TempFolderTest {
protected:
    // Writes a file of the test's into its folder; the file's path.
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    int run(const std::vector<std::string>& args) {
        std::FILE* out = std::tmpfile();
        std::ostringstream errors;
        const int status = runReplay(args, out, errors);
        std::rewind(out);
        output.clear();
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) output.append(buffer, n);
        std::fclose(out);
        errorText = errors.str();
        return status;
    }

    // The tool refuses the arguments as a usage error: one line of its own
    // naming the option, then the hint, and nothing on the standard output.
    void expectRefusedNaming(const std::vector<std::string>& args, const std::string& named) {
        EXPECT_EQ(run(args), 2);
        const std::string first = errorText.substr(0, errorText.find('\n'));
        EXPECT_EQ(first.rfind("tarnwick-replay: ", 0), 0u) << first;
        EXPECT_NE(first.find(named), std::string::npos) << first;
        EXPECT_EQ(errorText, first + "\nTry 'tarnwick-replay --help' for more information.\n");
        EXPECT_TRUE(output.empty());
    }

    std::string output;
    std::string errorText;
};

}  // namespace tarnwick::replay::testing
