#pragma once
#include <OGRE/OgreSingleton.h>

#include <map>
#include <string>

namespace Lumbra {

// Text settings defined by "config.lua"; nothing has a built-in default.
class Config : public Ogre::Singleton<Config> {
public:
    Config() = default;
    virtual ~Config() = default;

    void define(const std::string& key, const std::string& value);
    // The empty text for a key that was never defined; never inserts.
    std::string get(const std::string& key) const;
    // Where the content file name of a kind lives: the kind's directory, name, extension.
    std::string contentFile(const std::string& directoryKey, const std::string& extensionKey,
                            const std::string& name) const;

    const std::map<std::string, std::string>& getValues() const { return values; }

private:
    std::map<std::string, std::string> values;
};

Config* getConfig();

} // namespace Lumbra
