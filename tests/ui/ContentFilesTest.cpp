/*
 * Runs Lumbra::ContentFiles against a real folder tree in /tmp to check which paths it accepts and
 * what a save leaves on disk. Each test gets a fresh tree with two content folders, a file beside
 * them and links leading to a second tree. Whether a path is taken is judged by refusal and save
 * together, which must agree. The save tests compare snapshots of both trees, so a change to any
 * regular file shows up, and one of them saves in a child process under a file size limit.
 */
#include "ui/ContentFiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A run folder with two content folders, a file outside them, and links that lead out.
class ContentFilesTest : public ::testing::Test {
protected:
    fs::path run;
    fs::path outside;

    void SetUp() override
    {
        // mkdtemp writes the unique name into its argument, so this must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/tarvok-files-XXXXXX";
        run = mkdtemp(pattern);
        char outsidePattern[] = "/tmp/tarvok-outside-XXXXXX";
        outside = mkdtemp(outsidePattern);
        fs::create_directories(run / "scripts/gameobjects");
        fs::create_directories(run / "scripts/levels");
        write(run / "scripts/gameobjects/crate.lua", "crate = {}\n");
        write(run / "scripts/levels/tutorial.lua", "tutorial = {}\n");
        write(run / "config.lua", "config = {}\n");
        write(outside / "secret.txt", "secret\n");
        // Both links sit inside a content folder, so their paths look harmless as text; only
        // resolving them shows that they lead out.
        fs::create_symlink(outside / "secret.txt", run / "scripts/gameobjects/link.lua");
        fs::create_directory_symlink(outside, run / "scripts/gameobjects/away");
    }
    void TearDown() override
    {
        // remove_all deletes links without following them, so the outside tree needs its own
        // removal.
        fs::remove_all(run);
        fs::remove_all(outside);
    }

    static void write(const fs::path& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string text(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file below the run folder and beside it, with its bytes.
    std::map<std::string, std::string> snapshot() const
    {
        // Keyed by full path, so an added, removed or altered file makes two snapshots differ.
        // Links are skipped because is_regular_file follows them and would list their target a
        // second time.
        std::map<std::string, std::string> files;
        for (const fs::path& base : {run, outside})
            for (const auto& entry : fs::recursive_directory_iterator(base))
                if (entry.is_regular_file() && !entry.is_symlink())
                    files[entry.path().string()] = text(entry.path());
        return files;
    }
    Lumbra::ContentFiles files() const
    {
        return Lumbra::ContentFiles({"scripts/gameobjects/", "scripts/levels/"}, run.string());
    }
};

TEST_F(ContentFilesTest, OnlyFilesInsideTheContentFoldersAreTaken)
{
    // A file that does not exist yet, such as newkind.lua, is taken, since a save may create it. A
    // path with ".." is refused even when it ends in another content folder, and away/new.lua
    // because its parent is a link.
    const struct {
        const char* path;
        bool taken;
    } cases[] = {
        {"scripts/gameobjects/crate.lua", true},
        {"scripts/gameobjects/newkind.lua", true},
        {"scripts/levels/tutorial.lua", true},
        {"./scripts/levels/tutorial.lua", true},
        {"", false},
        {"config.lua", false},
        {"scripts/gameobjects", false},
        {"scripts/gameobjects/../levels/tutorial.lua", false},
        {"scripts/gameobjects/../../../etc/passwd", false},
        {"/etc/passwd", false},
        {"scripts/gameobjects/link.lua", false},
        {"scripts/gameobjects/away/secret.txt", false},
        {"scripts/gameobjects/away/new.lua", false},
        {"scripts/nothing/x.lua", false},
    };
    const Lumbra::ContentFiles content = files();
    for (const auto& c : cases) {
        const std::string why = content.refusal(c.path);
        EXPECT_EQ(why.empty(), c.taken) << c.path << ": " << why;
        std::string saveWhy;
        EXPECT_EQ(content.save(c.path, "changed\n", saveWhy), c.taken) << c.path;
    }
    // A false result alone would not prove that nothing was written, so the bytes of the files are
    // checked too.
    EXPECT_EQ(text(outside / "secret.txt"), "secret\n");
    EXPECT_EQ(text(run / "config.lua"), "config = {}\n");
}

TEST_F(ContentFilesTest, ASaveReplacesItsFileAndNoOtherWhileReadingShowsItWhole)
{
    const Lumbra::ContentFiles content = files();
    auto before = snapshot();
    const std::string edited = "crate = {}\nfunction crate.make(id)\n  return nil\nend\n";
    std::string why;
    ASSERT_TRUE(content.save("scripts/gameobjects/crate.lua", edited, why)) << why;
    EXPECT_EQ(content.read("scripts/gameobjects/crate.lua"), edited);
    before[(run / "scripts/gameobjects/crate.lua").string()] = edited;
    EXPECT_EQ(snapshot(), before) << "only the saved file changed, and no temporary is left";

    std::string readWhy;
    // An empty result could also be an empty file; the reason is what tells a failure apart.
    EXPECT_EQ(content.read("scripts/gameobjects/missing.lua", &readWhy), "");
    EXPECT_FALSE(readWhy.empty());
    EXPECT_EQ(content.read("scripts/gameobjects/link.lua", &readWhy), "");
    EXPECT_NE(readWhy.find("not inside a content folder"), std::string::npos) << readWhy;
}

// A write cut short (here by a file size limit, as a full disk would) fails, says so, and leaves
// the old file as it was.
TEST_F(ContentFilesTest, AnInterruptedSaveLeavesTheOldFileWhole)
{
    const auto before = snapshot();
    // The size limit and the ignored signal apply to a whole process, so they are set in a child
    // and end with it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default, exceeding the limit kills the process with SIGXFSZ; ignored, the write fails
        // with an error that save can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string why;
        const bool saved =
            files().save("scripts/gameobjects/crate.lua", std::string(4096, 'x'), why);
        // _exit skips destructors and exit handlers, and the child never returns into GoogleTest,
        // where its TearDown would delete the folders the parent still has to compare.
        _exit(saved ? 1 : (why.find("cannot write") == 0 ? 0 : 2));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save said it worked; 2: it gave no reason";
    EXPECT_EQ(snapshot(), before);
}

} // namespace
