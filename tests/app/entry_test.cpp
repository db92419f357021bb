#include "app/entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/program.h"
#include "common/illegal_function_call.h"

namespace tarnwick {
namespace {

// A key source whose device rejects the call, as a bad argument deep in the
// program would.
class RejectingKeys : public KeySource {
public:
    void pumpKeys(KeyQueue&) override { illegalFunctionCall(); }
};

TEST(Entry, IllegalFunctionCallReachesTheEntryAndGivesANonZeroStatus) {
    RejectingKeys keys;
    auto program = std::make_unique<Program>(Backend{nullptr, &keys, nullptr, nullptr});
    std::ostringstream errors;
    EXPECT_NE(runTarnwick(*program, errors), 0);
    EXPECT_EQ(errors.str(), "Illegal function call\n");
}

}  // namespace
}  // namespace tarnwick
