/*
 * Runs a small CLI11 program through parseCommandLine and checks the exit status, the stored
 * values and the error text. An empty status means that the program may go on; otherwise it holds
 * the exit code. Each call of parse builds a new app, so no value carries over between cases.
 */
#include "hosts/native/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

namespace tarnwick {
namespace {

struct Parsed {
    std::optional<int> status;
    // The range check below refuses -1, so this default cannot be mistaken for a number that was
    // accepted.
    int number = -1;
    std::string path = "unset";
    std::string errors;
};

Parsed parse(const std::vector<std::string>& args, std::ostream* out = nullptr) {
    Parsed parsed;
    CLI::App app("a test", "tool");
    app.set_version_flag("--version", "tool 1");
    // The transform comes before the range check, which therefore sees the plain decimal value:
    // 01000 passes as 1000, while 1001 is refused.
    app.add_option("--number", parsed.number)->transform(decimalNumber())->check(CLI::Range(0, 1000));
    app.add_option("--path", parsed.path)->check(notAnOption());
    std::ostringstream ignored, errors;
    parsed.status = parseCommandLine(app, args, out ? *out : ignored, errors);
    parsed.errors = errors.str();
    return parsed;
}

TEST(CommandLine, NumbersAreDecimalWhateverTheirLeadingZeros) {
    struct Case {
        const char* text;
        int value;  // -1: refused, naming the option
    };
    // clang-format off
    constexpr Case cases[] = {
        {"60", 60},   {"060", 60},  {"08", 8},     {"0", 0},     {"000", 0},  {"+7", 7},  {"1000", 1000},
        {"01000", 1000}, {"0x10", -1}, {"0X10", -1}, {"1e2", -1}, {"", -1},  {" 5", -1}, {"5 ", -1},
        {"-1", -1},   {"1001", -1}, {"99999999999999999999", -1}, {"+", -1}, {"0b1", -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--number '") + c.text + "'");
        const Parsed p = parse({"--number", c.text});
        if (c.value >= 0) {
            EXPECT_FALSE(p.status) << p.errors;
            EXPECT_EQ(p.number, c.value);
        } else {
            EXPECT_EQ(p.status, exitUsage);
            // rfind with position 0 can match only at the start, so the message has to begin with
            // the program and the option.
            EXPECT_EQ(p.errors.rfind("tool: --number", 0), 0u) << p.errors;
        }
    }
}

TEST(CommandLine, AnEmptyOrOptionLikePathIsRefusedNamingTheOption) {
    for (const char* value : {"", "--number"}) {
        SCOPED_TRACE(value);
        const Parsed p = parse({"--path", value});
        EXPECT_EQ(p.status, exitUsage);
        EXPECT_EQ(p.errors.rfind("tool: --path: a path is missing", 0), 0u) << p.errors;
    }
    // A file whose name starts with a dash can still be given by putting ./ in front of it.
    EXPECT_FALSE(parse({"--path", "./-x"}).status);
}

TEST(CommandLine, ValuesInMessagesArePrintedAsPrintableText) {
    // The value holds an escape sequence and a control character encoded as two UTF-8 bytes.
    // Printed raw in the message, either could act on the user's terminal.
    const Parsed p = parse({"--number", "1\x1B[2J\xC2\x9B"});
    EXPECT_EQ(p.status, exitUsage);
    EXPECT_EQ(p.errors.find('\x1B'), std::string::npos) << p.errors;
    EXPECT_EQ(p.errors.find("\xC2\x9B"), std::string::npos) << p.errors;
}

// A stream whose every write fails as a full disk's does.
struct FullDisk : std::streambuf {
    // No buffer is set up, so the first character already lands here. Returning eof puts the
    // stream into its failed state, and errno supplies the reason quoted in the message.
    int_type overflow(int_type) override {
        errno = ENOSPC;
        return traits_type::eof();
    }
};

TEST(CommandLine, HelpOrVersionThatCannotBeWrittenIsAFailure) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        FullDisk full;
        std::ostream out(&full);
        const Parsed p = parse({option}, &out);
        EXPECT_EQ(p.status, exitWriteFailed);
        EXPECT_EQ(p.errors, "tool: cannot write the standard output: No space left on device\n");
    }
}

}  // namespace
}  // namespace tarnwick
