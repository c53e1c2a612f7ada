#pragma once
#include <luabind/luabind.hpp>

#include <memory>
#include <string>

struct lua_State;

namespace Lumbra {

// What a content file that describes one thing gives back ("return { ... }"), read field by
// field. The file runs in an environment of its own whose misses fall back to the globals, so
// two such files may use the same names and neither replaces a kind's table by accident.
class ContentTable {
public:
    // Null when the file does not run or gives back no table; error is then one line that
    // names the file.
    static std::unique_ptr<ContentTable> load(lua_State* state, const std::string& path,
                                              std::string& error);

    const std::string& getPath() const { return path; }
    // False when the field is missing or of another type.
    bool getNumber(const char* key, double& value) const;
    bool getText(const char* key, std::string& value) const;
    bool hasFunction(const char* key) const;

    // Calls the function under key with one argument. truth is whether it gave back anything
    // but nil or false. False, with error naming the file, when the call fails.
    template <class A>
    bool call(const char* key, A argument, bool& truth, std::string& error) const
    {
        lua_State* L = table.interpreter();
        return call(key, luabind::object(L, argument), truth, error);
    }
    bool call(const char* key, const luabind::object& argument, bool& truth,
              std::string& error) const;

private:
    ContentTable(std::string path, luabind::object table);
    std::string path;
    luabind::object table;
};

} // namespace Lumbra
