/*
 * Runs each send method on a network layer that was never connected and compares what it writes to
 * standard output with the exact line expected, newline included.
 */
#include "network/LanNetworkManagerImp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Lumbra::LanNetworkManagerImp;

// What each send prints, also with nobody to send to (a single-player result).
TEST(ConsoleLinesTest, EachSendSaysWhatItSends)
{
    const struct {
        std::function<void(LanNetworkManagerImp&)> send;
        const char* line;
    } cases[] = {
        {[](auto& n) { n.sendChat("x"); }, "Sending chat\n"},
        {[](auto& n) { n.sendReady(true); }, "Sending ready1\n"},
        {[](auto& n) { n.sendReady(false); }, "Sending ready0\n"},
        {[](auto& n) { n.sendStart("forest1"); }, "Sending start\n"},
        {[](auto& n) { n.sendResult("WIN"); }, "Sending result\n"},
    };
    LanNetworkManagerImp network;
    for (const auto& c : cases) {
        // Each case opens its own capture and GetCapturedStdout closes it, so one send's line is
        // compared alone and no two captures overlap.
        testing::internal::CaptureStdout();
        c.send(network);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
}

} // namespace
