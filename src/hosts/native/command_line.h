#pragma once

#include <CLI/CLI.hpp>

#include "hosts/shared/printable_text.h"
#include "version.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

constexpr int exitUsage = 2;        // an unknown option, a bad value, a malformed script
constexpr int exitWriteFailed = 3;  // the help or the version did not reach the standard output

// Help that starts with the usage line ("Usage: tarnwick [OPTION]..."), as
// command-line programs' help does, and the description after it.
class UsageFirstFormatter : public CLI::Formatter {
public:
    explicit UsageFirstFormatter(std::string usage) : usage_(std::move(usage)) {}
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return "Usage: " + usage_ + "\n" + CLI::Formatter::make_description(app);
    }

private:
    std::string usage_;
};

// What both programs' command lines start with: the usage first in the
// help, the footer after the options, and --version as "NAME VERSION".
inline void describeProgram(CLI::App& app, std::string usage, const std::string& footer) {
    app.formatter(std::make_shared<UsageFirstFormatter>(std::move(usage)));
    app.footer(footer);
    app.set_version_flag("--version", app.get_name() + " " + programVersion);
}

// Prints the text of --help or --version. The status: 0 once it has
// reached the standard output, exitWriteFailed with one line on errors when
// it has not (a full disk, /dev/full, a closed pipe), so that a script that
// keeps the help sees it failed.
inline int printUsageText(const CLI::App& app, const std::string& text, std::ostream& out, std::ostream& errors) {
    errno = 0;
    out << text;
    out.flush();
    if (out) return 0;
    errors << app.get_name() << ": cannot write the standard output: " << std::strerror(errno ? errno : EIO) << '\n';
    return exitWriteFailed;
}

// Refuses the command line: "NAME: LINE", then where the help is, on
// errors, as command-line programs do; the whole help would bury the line.
// Returns exitUsage.
inline int refuseArguments(const CLI::App& app, const std::string& line, std::ostream& errors) {
    errors << app.get_name() << ": " << line << "\nTry '" << app.get_name() << " --help' for more information.\n";
    return exitUsage;
}

// Parses the arguments given after the program's name. Returns the status
// to exit with at once: 0 after --help (usage on out) or --version
// ("NAME VERSION" on out), exitUsage after an error (refuseArguments's two
// lines, the first naming the option or value), exitWriteFailed when the
// help or version could not be written. Nothing when the program is to go
// on. Values in CLI11's messages come from the command line, so they are
// printed as printable text.
inline std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                                           std::ostream& errors) {
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return printUsageText(app, app.help(), out, errors);
    } catch (const CLI::CallForVersion& version) {
        return printUsageText(app, version.what() + std::string("\n"), out, errors);
    } catch (const CLI::ParseError& error) {
        return refuseArguments(app, printable(error.what()), errors);
    }
    return std::nullopt;
}

// Numbers are read as people write them: in decimal, leading zeros
// included (060 is sixty, 08 is eight), and never as C reads them, where
// 060 is octal and 0x10 hex. The value goes on to the option's range check
// and conversion with its leading zeros dropped.
inline CLI::Validator decimalNumber() {
    return CLI::Validator(
        [](std::string& value) {
            const size_t digits = !value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0;
            if (value.size() == digits || value.find_first_not_of("0123456789", digits) != std::string::npos) {
                return std::string("a whole number in decimal digits is wanted");
            }
            const size_t significant = std::min(value.find_first_not_of('0', digits), value.size() - 1);
            value = (value[0] == '-' ? "-" : "") + value.substr(significant);
            return std::string();
        },
        "");
}

// A path option's value that starts with '-' is taken for a forgotten
// value followed by another option (--out --trace), not for a path; a path
// that really starts with '-' is given as ./-name. An empty value
// (--record '') names no file, and is refused rather than taken as the
// option not given.
inline CLI::Validator notAnOption() {
    return CLI::Validator(
        [](const std::string& value) {
            if (value.empty()) return std::string("a path is missing (the value is empty)");
            return value[0] == '-' ? std::string("a path is missing (") + value + " looks like an option; write ./" +
                                         value + " for a path)"
                                   : std::string();
        },
        "");
}

// A flag given twice is refused like a value given twice.
inline CLI::Option* onceOnly(CLI::Option* option) { return option->multi_option_policy(CLI::MultiOptionPolicy::Throw); }

}  // namespace tarnwick
