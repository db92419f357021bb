#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

constexpr int exitUsage = 2;  // an unknown option, a bad value, a malformed script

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

inline void useUsageFirstHelp(CLI::App& app, std::string usage) {
    app.formatter(std::make_shared<UsageFirstFormatter>(std::move(usage)));
}

// Parses the arguments given after the program's name. Returns the status
// to exit with at once: 0 after --help (usage on out) or --version
// ("NAME VERSION" on out), exitUsage after an error (one line naming the
// option or value, then the usage, on errors). Nothing when the program is
// to go on.
inline std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                           std::ostream& out, std::ostream& errors) {
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        errors << app.get_name() << ": " << error.what() << '\n' << app.help();
        return exitUsage;
    }
    return std::nullopt;
}

// A path option's value that starts with '-' is taken for a forgotten
// value followed by another option (--out --trace), not for a path; a path
// that really starts with '-' is given as ./-name.
inline CLI::Validator notAnOption() {
    return CLI::Validator(
        [](const std::string& value) {
            return !value.empty() && value[0] == '-'
                       ? std::string("a path is missing (") + value + " looks like an option; write ./" + value +
                             " for a path)"
                       : std::string();
        },
        "");
}

// A flag given twice is refused like a value given twice.
inline CLI::Option* onceOnly(CLI::Option* option) {
    return option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

}  // namespace tarnwick
