/*
 * Fills a map of spells, keyed by name, from a folder of Lua files, looks spells up in it and runs
 * their cast function. load comes first; what find returns points into the map and is valid until
 * the next load clears it.
 */
#include "gestures/SpellBook.h"

#include "base/HostSystem.h"
#include "base/Log.h"
#include "gestures/SpellCast.h"
#include "script/ContentTable.h"

namespace Lumbra {

void SpellBook::load(lua_State* state, const std::string& directory, const std::string& extension)
{
    // Cleared before the arguments are checked, so a null state or an empty folder name leaves an
    // empty book, without a log line.
    spells.clear();
    if (!state || directory.empty() || extension.empty())
        return;
    for (const std::string& file : HostSystem::listDirectory(directory, extension)) {
        // Joined without a separator, so directory has to end in its own.
        const std::string path = directory + file;
        std::string error;
        std::shared_ptr<ContentTable> table = ContentTable::load(state, path, error);
        Spell spell;
        double mana = 0;
        double health = 0;
        if (!table) {
            Log::error() << "Spell not loaded: " << error << std::endl;
            continue;
        }
        if (!table->getText("name", spell.name) || spell.name.empty() ||
            !table->getNumber("mana", mana) || !table->getNumber("health", health) ||
            !table->hasFunction("cast")) {
            Log::error() << "Spell not loaded: " << path
                         << ": needs a \"name\", \"mana\" and \"health\" number and a \"cast\" "
                            "function"
                         << std::endl;
            continue;
        }
        // The file listed later wins.
        if (spells.count(spell.name))
            Log::error() << "Spell \"" << spell.name << "\" of " << path << " replaces that of "
                         << spells[spell.name].file->getPath() << std::endl;
        // Whole points, as the gesture files' costs.
        spell.mana = static_cast<int>(mana);
        // Both casts cut toward zero: a mana of -30.9 becomes -30.
        spell.health = static_cast<int>(health);
        spell.file = std::move(table);
        // std::move is just a cast here, so operator[] still reads the full name as its key before
        // the assignment empties spell.
        spells[spell.name] = std::move(spell);
    }
    // Otherwise every recognized gesture would cast nothing without a word.
    if (spells.empty())
        Log::error() << "No spell in " << directory << ": drawn gestures cast nothing" << std::endl;
}

const SpellBook::Spell* SpellBook::find(const std::string& name) const
{
    const auto found = spells.find(name);
    return found == spells.end() ? nullptr : &found->second;
}

bool SpellBook::cast(const Spell& spell, SpellCast& cast)
{
    bool tookEffect = false;
    std::string error;
    // A script error returns false whatever tookEffect holds by then.
    if (!spell.file->call("cast", &cast, tookEffect, error)) {
        Log::error() << "Spell \"" << spell.name << "\" failed: " << error << std::endl;
        return false;
    }
    return tookEffect;
}

} // namespace Lumbra
