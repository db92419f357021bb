#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Text from outside (a file name, a field of a script) made safe to print
// on a terminal: control characters, escape included, become \xNN and a
// backslash becomes \\, so no name can move the cursor or retitle the
// window. So do the bytes of anything that is not well-formed UTF-8, and of
// the C1 controls and the marks and overrides that reorder text. Other
// text, letters of any script among it, is kept as it is.
std::string printable(std::string_view text);

// The same, in double quotes, with a quote inside escaped: "7x", "".
std::string quoted(std::string_view text);

}  // namespace tarnwick
