/*
 * Runs a Lua file in its own environment, keeps the table it returns and reads typed fields or
 * calls functions from it. load and call note the stack height first and go back to it on success
 * and failure alike, so the caller's Lua stack stays balanced.
 */
#include "script/ContentTable.h"

#include "script/LuaManager.h"

extern "C" {
#include <lua.h>
}

namespace Lumbra {

std::unique_ptr<ContentTable> ContentTable::load(lua_State* L, const std::string& path,
                                                 std::string& error)
{
    const int top = lua_gettop(L);
    int status = LuaManager::loadSource(L, path);
    if (status == 0) {
        // The file's own environment: its globals stay in it, reads fall back to _G.
        lua_newtable(L);
        // The stack now holds chunk, environment and metatable. lua_setmetatable and lua_setfenv
        // pop one each, which leaves only the chunk for lua_pcall.
        lua_newtable(L);
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setfenv(L, -2);
        status = lua_pcall(L, 0, 1, 0);
    }
    if (status != 0) {
        error = LuaManager::naming(
            path, lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error with no message)");
        lua_settop(L, top);
        return nullptr;
    }
    // The luabind object holds its own reference to the value, so the stack can be cut back before
    // the type is checked.
    luabind::object value(luabind::from_stack(L, -1));
    lua_settop(L, top);
    if (luabind::type(value) != LUA_TTABLE) {
        error = path + ": gives back no table (the file should end in \"return { ... }\")";
        return nullptr;
    }
    return std::unique_ptr<ContentTable>(new ContentTable(path, value));
}

ContentTable::ContentTable(std::string path, luabind::object table)
    : path(std::move(path)), table(std::move(table))
{}

bool ContentTable::getNumber(const char* key, double& value) const
{
    const luabind::object field = table[key];
    // The type must match exactly: the text "5", which Lua itself would convert, gives false and
    // leaves value untouched.
    if (luabind::type(field) != LUA_TNUMBER)
        return false;
    value = luabind::object_cast<double>(field);
    return true;
}

bool ContentTable::getText(const char* key, std::string& value) const
{
    const luabind::object field = table[key];
    if (luabind::type(field) != LUA_TSTRING)
        return false;
    value = luabind::object_cast<std::string>(field);
    return true;
}

bool ContentTable::hasFunction(const char* key) const
{
    return luabind::type(table[key]) == LUA_TFUNCTION;
}

bool ContentTable::call(const char* key, const luabind::object& argument, bool& truth,
                        std::string& error) const
{
    lua_State* L = table.interpreter();
    const int top = lua_gettop(L);
    // The table stays below the function and its argument during the call; lua_settop removes it
    // afterwards. A missing function makes lua_pcall fail, so it is reported like an error inside
    // one.
    table.push(L);
    lua_getfield(L, -1, key);
    argument.push(L);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        error = LuaManager::naming(
            path, lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error with no message)");
        lua_settop(L, top);
        return false;
    }
    truth = lua_toboolean(L, -1) != 0;
    lua_settop(L, top);
    return true;
}

} // namespace Lumbra
