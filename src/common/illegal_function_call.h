#pragma once

#include <stdexcept>

namespace tarnwick {

// The one fatal error of the system: an argument outside the range an
// operation accepts. It travels up to the entry point, which prints it and
// exits non-zero; nothing deeper down ends the program.
class IllegalFunctionCall : public std::runtime_error {
public:
    IllegalFunctionCall() : std::runtime_error("Illegal function call") {}
};

[[noreturn]] inline void illegalFunctionCall() { throw IllegalFunctionCall(); }

}  // namespace tarnwick
