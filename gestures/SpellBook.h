#pragma once
// The spells a recognized gesture may cast, read from the spell files: one Lua file per spell
// that gives back its name, its mana and health change and its effect,
//
//     return { name = "health", mana = -30, health = 25,
//              cast = function(cast) cast:playSound("Spell") return true end }
//
// where cast is the SpellCast of that cast and a true result means the spell took effect.
#include <map>
#include <memory>
#include <string>

struct lua_State;

namespace Lumbra {

class ContentTable;
class SpellCast;

class SpellBook {
public:
    struct Spell {
        std::string name;
        int mana = 0;
        int health = 0;
        std::shared_ptr<ContentTable> file;
    };

    // Every spell file of the folder in the given state; a file that cannot be a spell is one
    // warning line naming it, and the others still load.
    void load(lua_State* state, const std::string& directory, const std::string& extension);
    // Null for a name that is no spell.
    const Spell* find(const std::string& name) const;
    std::size_t size() const { return spells.size(); }

    // Runs the spell's effect: whether it took effect. A script error is one line naming the
    // spell's file and counts as no effect.
    static bool cast(const Spell& spell, SpellCast& cast);

private:
    std::map<std::string, Spell> spells;
};

} // namespace Lumbra
