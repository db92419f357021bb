#include "hosts/shared/printable_text.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(PrintableText, WhatCouldSteerATerminalIsEscapedAndOtherTextKept) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    // clang-format off
    constexpr Case cases[] = {
        {"flight.txt", "flight.txt"},
        {"a\\b", "a\\\\b"},
        {"line\nnext\x1B[2J\x7F", "line\\x0Anext\\x1B[2J\\x7F"},
        // Letters of other scripts are kept, byte for byte.
        {"fl\xC3\xBCge-\xE6\x97\xA5-\xF0\x9F\x9A\x81", "fl\xC3\xBCge-\xE6\x97\xA5-\xF0\x9F\x9A\x81"},
        // C1 controls: U+009B is CSI, U+0085 a line break.
        {"a\xC2\x9B" "2Jb\xC2\x85", "a\\xC2\\x9B2Jb\\xC2\\x85"},
        // Overrides, embeddings, isolates and marks that reorder text.
        {"evil\xE2\x80\xAEtxt.exe", "evil\\xE2\\x80\\xAEtxt.exe"},
        {"\xE2\x81\xA6x\xE2\x81\xA9\xE2\x80\x8F\xD8\x9C", "\\xE2\\x81\\xA6x\\xE2\\x81\\xA9\\xE2\\x80\\x8F\\xD8\\x9C"},
        // Not UTF-8: stray continuation and lone bytes, a cut sequence,
        // an overlong form, a surrogate, a value past U+10FFFF.
        {"\x80\xFF", "\\x80\\xFF"},
        {"x\xE6\x97", "x\\xE6\\x97"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
    EXPECT_EQ(quoted("7\"x\xE2\x80\xAE"), "\"7\\\"x\\xE2\\x80\\xAE\"");
}

}  // namespace
}  // namespace tarnwick
