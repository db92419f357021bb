#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "world/world_data.h"
#include "world/world_printing.h"

namespace tarnwick::testing {

// The built-in world as --print-world writes it, one record a line with a
// comment naming each ("# vertex 6"), to be changed record by record.
class PrintedWorld {
public:
    PrintedWorld() : text_(commentedWorld(worldData())) {}

    const std::string& text() const { return text_; }

    // The line of the record named by its comment ("face 2", "vertex 6").
    int64_t lineOf(const std::string& record) const {
        const size_t at = find(record);
        return 1 + static_cast<int64_t>(std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(at), '\n'));
    }

    // Puts numbers in place of the record's, keeping its comment.
    PrintedWorld& set(const std::string& record, const std::string& numbers) {
        const size_t at = find(record);
        const size_t start = text_.rfind('\n', at) + 1;
        const size_t comment = text_.find("  #", start);
        text_.replace(start, comment - start, numbers);
        return *this;
    }

    // Adds records after the last of a section (vertices, faces), counting
    // them into its count: vertex 32 on, face 10 on.
    PrintedWorld& add(const std::string& section, const std::vector<std::string>& records) {
        const std::string countTag = "  # " + section + "\n";
        const size_t countLine = text_.rfind('\n', text_.find(countTag)) + 1;
        const int count = std::stoi(text_.substr(countLine));
        const std::string singular = section == "vertices" ? "vertex" : section.substr(0, section.size() - 1);
        size_t after = text_.find('\n', find(singular + " " + std::to_string(count))) + 1;
        int number = count;
        for (const std::string& record : records) {
            const std::string line = record + "  # " + singular + " " + std::to_string(++number) + "\n";
            text_.insert(after, line);
            after += line.size();
        }
        text_.replace(countLine, std::to_string(count).size(), std::to_string(number));
        return *this;
    }

    // Takes out the word-th number (from 1) of the record's line.
    PrintedWorld& remove(const std::string& record, int word) {
        const size_t start = text_.rfind('\n', find(record)) + 1;
        size_t at = start;
        for (int k = 1;; ++k) {
            at = text_.find_first_not_of(' ', at);
            const size_t end = text_.find(' ', at);
            if (k == word) {
                text_.erase(at, end - at + 1);
                return *this;
            }
            at = end;
        }
    }

private:
    // Where the record's comment is; the test fails when there is none.
    size_t find(const std::string& record) const {
        const size_t at = text_.find("  # " + record + "\n");
        EXPECT_NE(at, std::string::npos) << "no record " << record;
        return at == std::string::npos ? 0 : at;
    }

    std::string text_;
};

}  // namespace tarnwick::testing
