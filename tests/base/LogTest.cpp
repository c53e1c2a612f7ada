/*
 * Checks which log lines reach standard error, standard output and the log file. Log is used
 * through static calls, so its level and open file are shared by all the tests, and the fixture
 * resets both after each one. The tests capture the console streams around the log calls and
 * compare whole texts, line ends included.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Lumbra::Log;

namespace {

// Returns the text with its line ends; a file that cannot be opened gives an empty string, so a
// missing log shows up as a mismatch.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep tests that run side by side out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
            ("tarvok-log-" + std::to_string(::getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // The file is closed before its folder is removed, and the level goes back to Info, which
        // the other tests rely on without setting it.
        Log::closeFile();
        Log::setLevel(Log::Level::Info);
        std::filesystem::remove_all(folder);
    }
    // What one line of each level printed on the console at the given level: standard error,
    // then standard output.
    static std::string linesAt(Log::Level level)
    {
        // The level stays set after the call; the next call or TearDown replaces it.
        Log::setLevel(level);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Log::error() << "e";
        Log::warning() << "w";
        Log::info() << "i";
        Log::debug() << "d";
        const std::string errors = testing::internal::GetCapturedStderr();
        // The bar parts the two streams: "e\n|w\n" means e on standard error and w on standard
        // output.
        return errors + "|" + testing::internal::GetCapturedStdout();
    }

    std::filesystem::path folder;
};

TEST_F(LogTest, EachLevelShowsItselfAndWhatIsGraver)
{
    // Errors go to standard error and the other levels to standard output. Each step down the
    // table adds one line and drops none.
    const struct {
        Log::Level level;
        const char* shown;
    } cases[] = {
        {Log::Level::Error, "e\n|"},
        {Log::Level::Warning, "e\n|w\n"},
        {Log::Level::Info, "e\n|w\ni\n"},
        {Log::Level::Debug, "e\n|w\ni\nd\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesAt(c.level), c.shown) << "level " << static_cast<int>(c.level);
}

// Console texts keep their shape: one line end per line, whether or not the text ended with
// std::endl, and lines of several rows stay whole.
TEST_F(LogTest, ALineIsWrittenWholeWithOneLineEnd)
{
    testing::internal::CaptureStdout();
    Log::info() << "GameServer started, waiting for connections.";
    Log::info() << "lives: " << 3 << std::endl;
    // This text already ends its last row, so no second line end is added; the one at its start is
    // kept as an empty row.
    Log::info() << "\n---\nrender : b1 op " << 1000.5 << "\n---\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GameServer started, waiting for connections.\nlives: 3\n\n---\nrender : b1 op "
              "1000.5\n---\n");
}

TEST_F(LogTest, TheFileGetsWhatTheConsoleShowsFromItsOpeningOn)
{
    // Logged before the file is open, so it must not turn up there later.
    Log::info() << "before the file";
    ASSERT_TRUE(Log::openFile((folder / "Tarvok.log").string()));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::warning() << "GameServer failed to start. Terminating.";
    Log::error() << "status=1, level1.lua:3: oops";
    Log::info() << "Pinging";
    // Debug lies below the Info level in force, so this line must reach neither the console nor
    // the file.
    Log::debug() << "not at this level";
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string console = testing::internal::GetCapturedStdout();
    // Closed before reading, so that no text is still waiting in a buffer.
    Log::closeFile();
    // The file holds the lines of both streams in the order of the calls, while the console splits
    // them.
    EXPECT_EQ(readFile(folder / "Tarvok.log"),
              "GameServer failed to start. Terminating.\nstatus=1, level1.lua:3: oops\nPinging\n");
    EXPECT_EQ(console, "GameServer failed to start. Terminating.\nPinging\n");
    EXPECT_EQ(errors, "status=1, level1.lua:3: oops\n");

    // A new run replaces the old file.
    ASSERT_TRUE(Log::openFile((folder / "Tarvok.log").string()));
    testing::internal::CaptureStdout();
    Log::info() << "second run";
    // The capture only keeps the line off the test's own output; its text is not needed.
    testing::internal::GetCapturedStdout();
    Log::closeFile();
    EXPECT_EQ(readFile(folder / "Tarvok.log"), "second run\n");
}

TEST_F(LogTest, AFileThatCannotBeWrittenLeavesTheConsoleOnly)
{
    // The parent folder does not exist and is not created, so opening fails and reports it by
    // returning false.
    EXPECT_FALSE(Log::openFile((folder / "no-such-folder" / "Tarvok.log").string()));
    testing::internal::CaptureStdout();
    Log::info() << "still shown";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "still shown\n");
}

} // namespace
