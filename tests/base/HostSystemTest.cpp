/*
 * Checks HostSystem::listDirectory against a temporary folder filled with names that are easy to
 * sort or filter wrongly.
 */
#include "base/HostSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Lumbra::HostSystem;

namespace {
// The process id and the object's own address keep folders of parallel runs and of coexisting
// instances apart.
struct TempDir {
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() /
            ("tarvok-host-" + std::to_string(::getpid()) + "-" +
             std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    void touch(const std::string& name) const { std::ofstream(path / name) << "x"; }
};
} // namespace

TEST(DirectoryListing, ByteOrderExtensionFilterAndSkippedEntries)
{
    TempDir dir;
    for (const char* name :
         {"b.lua", "B.lua", "a_b.lua", "a.lua", "_z.lua", "c.luax", "notes.txt", ".lua"})
        dir.touch(name);
    // A directory whose name matches the filter; it must not be listed.
    fs::create_directories(dir.path / "sub.lua");
    const std::string base = dir.path.string() + "/";

    // Byte order puts '.' before 'B', 'B' before '_' and '_' before 'a', so a.lua precedes
    // a_b.lua. The match is on the full ending: c.luax is no .lua file.
    EXPECT_EQ(HostSystem::listDirectory(base, ".lua"),
              (std::vector<std::string>{".lua", "B.lua", "_z.lua", "a.lua", "a_b.lua", "b.lua"}));
    EXPECT_EQ(HostSystem::listDirectory(base, ".luax"), (std::vector<std::string>{"c.luax"}));
    // A missing folder gives an empty list, not an exception.
    EXPECT_TRUE(HostSystem::listDirectory(base + "missing/", ".lua").empty());
    EXPECT_TRUE(HostSystem::listDirectory(base, ".ogg").empty());
}
