/*
 * Exercises AtomicFile against a temporary folder and two device files, following its path of
 * open, write and commit. Content goes to a temporary file and reaches the target only at commit,
 * which either replaces what is there or refuses a taken name. The tests count folder entries to
 * show that nothing is left over, whether a commit succeeds, is refused or never comes.
 */
#include "hosts/common/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public tarnwick::testing::TempFolderTest {
protected:
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    size_t entries() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

};

TEST_F(AtomicFileTest, TheTargetKeepsItsOldContentUntilCommitThenHasTheNew) {
    const fs::path target = dir / "flight.txt";
    std::ofstream(target) << "old";
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(target.string(), error)) << error;
    ASSERT_TRUE(file.write("new text", 8));
    EXPECT_EQ(read(target), "old");
    ASSERT_TRUE(file.commit(AtomicFile::Placement::Replace, error)) << error;
    EXPECT_EQ(read(target), "new text");
    EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(AtomicFileTest, DiscardLeavesTheFolderAsItWas) {
    {
        // The inner scope ends the object's life, and its destructor is what removes the temporary
        // file.
        AtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open((dir / "a.png").string(), error));
        file.write("half", 4);
    }  // dropped without a commit
    EXPECT_EQ(entries(), 0u);
}

TEST_F(AtomicFileTest, NoReplaceKeepsATakenNameAndSaysItIsTaken) {
    const fs::path target = dir / "shot.png";
    std::ofstream(target) << "first";
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(target.string(), error));
    file.write("second", 6);
    bool taken = false;
    EXPECT_FALSE(file.commit(AtomicFile::Placement::NoReplace, error, &taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(read(target), "first");
    EXPECT_EQ(entries(), 1u);

    // The same object can be opened again after a refused commit, and a commit that succeeds sets
    // taken back to false.
    ASSERT_TRUE(file.open((dir / "other.png").string(), error));
    file.write("third", 5);
    EXPECT_TRUE(file.commit(AtomicFile::Placement::NoReplace, error, &taken)) << error;
    EXPECT_FALSE(taken);
    EXPECT_EQ(read(dir / "other.png"), "third");
}

TEST_F(AtomicFileTest, AFolderThatCannotTakeTheFileIsNamedInTheError) {
    AtomicFile file;
    std::string error;
    const std::string target = (dir / "missing" / "flight.txt").string();
    EXPECT_FALSE(file.open(target, error));
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_FALSE(file.isOpen());
    // A folder of the target's name is found at once, not at the commit.
    EXPECT_FALSE(file.open(dir.string(), error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

// Renaming a temporary file over a device would leave a regular file in its place, so the type is
// checked after each commit.
TEST_F(AtomicFileTest, ADeviceIsWrittenInPlaceAndStaysADevice) {
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open("/dev/null", error)) << error;
    file.write("gone", 4);
    EXPECT_TRUE(file.commit(AtomicFile::Placement::Replace, error)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    ASSERT_TRUE(file.open("/dev/full", error)) << error;
    // Linux fails writes to /dev/full for lack of space. The result of write is not looked at
    // here, because commit has to report the failure.
    file.write("full", 4);
    EXPECT_FALSE(file.commit(AtomicFile::Placement::Replace, error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace tarnwick
