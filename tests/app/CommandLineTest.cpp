/*
 * Feeds argument lists to CommandLine and checks the start level, the log level and the error text
 * it gives back. Each table row builds its own object, so no case depends on the one before.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Lumbra::Log;
using Orvane::CommandLine;

namespace {

TEST(CommandLineTest, TakesALevelAndHowMuchToSay)
{
    // Without arguments the level is empty and the log level Info; an option may stand before or
    // after the level name.
    const struct {
        std::vector<std::string> arguments;
        std::string level;
        Log::Level logLevel;
    } cases[] = {
        {{}, "", Log::Level::Info},
        {{"level1"}, "level1", Log::Level::Info},
        {{"--verbose"}, "", Log::Level::Debug},
        {{"--quiet", "tutorial"}, "tutorial", Log::Level::Warning},
        {{"tutorial", "--verbose"}, "tutorial", Log::Level::Debug},
    };
    for (const auto& c : cases) {
        const CommandLine line(c.arguments);
        EXPECT_TRUE(line.isValid()) << line.getError();
        EXPECT_EQ(line.getStartLevel(), c.level);
        EXPECT_EQ(line.getLogLevel(), c.logLevel);
    }
}

TEST(CommandLineTest, RefusesWhatItDoesNotKnowAndSaysWhat)
{
    // A second level name is an error, not an override, and the message quotes both in the order
    // given.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--loud"}, "unknown option \"--loud\""},
        {{"-v"}, "unknown option \"-v\""},
        {{"level1", "tutorial"}, "one level at a time: \"level1\" and \"tutorial\""},
    };
    for (const auto& c : cases) {
        const CommandLine line(c.arguments);
        EXPECT_FALSE(line.isValid());
        EXPECT_EQ(line.getError(), c.error);
    }
}

} // namespace
