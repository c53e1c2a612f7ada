/*
 * Stores the type and message text of events handed to record, for tests to inspect.
 */
#include "tests/support/NetworkStage.h"

#include "core/NetworkEvent.h"

#include <algorithm>

namespace NetworkTest {

void EventLog::record(Lumbra::Event* e)
{
    types.push_back(e->getType());
    auto* network = dynamic_cast<Lumbra::NetworkEvent*>(e);
    // An event without a message adds an empty string, so index i in both lists means the same
    // event.
    messages.push_back(network ? network->getMessage() : std::string());
}

int EventLog::count(const std::string& type) const
{
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

} // namespace NetworkTest
