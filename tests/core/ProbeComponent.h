#pragma once

#include "core/GameObject.h"
#include "core/GameObjectComponent.h"

#include <string>
#include <utility>
#include <vector>

namespace LumbraTest {

// Logs its owner changes and its deletion as "<id> before <owner>", "<id> after <owner>",
// "<id> deleted", with "none" for no owner.
class ProbeComponent : public Lumbra::GameObjectComponent {
public:
    ProbeComponent(std::string id, std::string family, std::vector<std::string>& log)
        : GameObjectComponent(std::move(id)), family(std::move(family)), log(log)
    {}
    ~ProbeComponent() override { log.push_back(getID() + " deleted"); }

    void beforeOwnerChange() override { log.push_back(getID() + " before " + ownerName()); }
    void afterOwnerChange() override { log.push_back(getID() + " after " + ownerName()); }
    std::string getFamily() const override { return family; }

private:
    std::string ownerName() const { return getOwner() ? getOwner()->getID() : "none"; }

    std::string family;
    std::vector<std::string>& log;
};

} // namespace LumbraTest
