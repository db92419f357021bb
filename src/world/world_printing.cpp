/*
 * Lays a world stream out as text by walking worldLayout in step with a WorldReader. Each number
 * passes through one method that reads and appends it, so the counts just read decide how many
 * records and listed values follow. No ranges are checked here.
 */
#include "world/world_printing.h"

#include "world/world_layout.h"
#include "world/world_reader.h"

namespace tarnwick {

namespace {

class Printer {
public:
    explicit Printer(std::span<const int32_t> values) : reader_(values) {}

    std::string run() {
        text_ +=
            "# A world: five sections, each led by its count, in this order. Whole\n"
            "# numbers separated by white space; '#' starts a comment that runs to the\n"
            "# end of its line.\n";
        for (const SectionLayout& section : worldLayout) {
            text_ += '\n';
            text_ += section.heading;
            const int32_t records = value(false);
            endRecord(section.countComment);
            for (int32_t number = 1; number <= records; ++number) record(section, number);
        }
        // text_ is a member, so without the move it would be copied; the printer is spent
        // afterwards.
        return std::move(text_);
    }

private:
    // The next value, after one space, or two when it is set apart.
    int32_t value(bool apart) {
        const int32_t v = reader_.next();
        if (!lineStart_) text_ += apart ? "  " : " ";
        text_ += std::to_string(v);
        lineStart_ = false;
        return v;
    }

    void record(const SectionLayout& section, int32_t number) {
        int32_t listed = 0;
        for (const FieldLayout& field : section.fields) {
            if (field.role == FieldRole::Listed) {
                // Only the first listed value is set apart: count 3 with corners 4, 5, 6 prints as
                // "3  4 5 6". A count of 0 prints nothing here.
                for (int32_t k = 0; k < listed; ++k) value(field.apart && k == 0);
            } else {
                const int32_t v = value(field.apart);
                if (field.role == FieldRole::Count) listed = v;
            }
        }
        endRecord(std::string(section.record) + ' ' + std::to_string(number));
    }

    void endRecord(const std::string& comment) {
        // The newline also ends the '#' comment; without it the next record would be read as part
        // of it.
        text_ += "  # " + comment + '\n';
        lineStart_ = true;
    }

    WorldReader reader_;
    std::string text_;
    bool lineStart_ = true;
};

}  // namespace

std::string commentedWorld(std::span<const int32_t> values) { return Printer(values).run(); }

}  // namespace tarnwick
