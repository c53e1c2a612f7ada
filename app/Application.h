#pragma once
#include <string>

namespace Lumbra {

// A named application whose run calls its start-up hooks in a fixed order.
class Application {
public:
    explicit Application(const std::string& name) : name(name) {}
    virtual ~Application() = default;

    virtual void run();
    virtual void setupResources() {}
    virtual void setupScene() {}
    virtual void createScene() {}
    virtual void createInput() {}
    virtual void createUserInterface() {}
    virtual void createSingletons() {}

    const std::string& getName() const { return name; }

protected:
    std::string name;
};

} // namespace Lumbra
