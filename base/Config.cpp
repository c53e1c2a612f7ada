/*
 * Keeps the text settings in a map and joins them into content file paths.
 */
#include "base/Config.h"

template <>
Lumbra::Config* Ogre::Singleton<Lumbra::Config>::msSingleton = nullptr;

namespace Lumbra {

void Config::define(const std::string& key, const std::string& value)
{
    // A key defined twice keeps the later value.
    values[key] = value;
}

std::string Config::get(const std::string& key) const
{
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

Config* getConfig()
{
    return Config::getSingletonPtr();
}

std::string Config::contentFile(const std::string& directoryKey, const std::string& extensionKey,
                                const std::string& name) const
{
    // Plain joining: "maps/", "one" and ".txt" give "maps/one.txt", so the directory setting must
    // end with its own separator.
    return get(directoryKey) + name + get(extensionKey);
}

} // namespace Lumbra
