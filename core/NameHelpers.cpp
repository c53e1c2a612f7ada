/*
 * Builds composed identifiers and takes them apart by searching for "_" and "@". ownerOf()
 * reverses composeID() for a known name, whereas namePart() extracts the name itself.
 */
#include "core/NameHelpers.h"

namespace Lumbra {

std::string composeID(const std::string& name, const std::string& owner)
{
    std::string o = owner;
    // The added "_" makes owners "a_c" and "a_c_" give the same identifier.
    if (o.empty() || o.back() != '_') {
        o += '_';
    }
    // The last "_" before the final character; o has at least one character.
    const std::size_t p = o.size() < 2 ? std::string::npos : o.rfind('_', o.size() - 2);
    std::string prefix;
    std::string suffix = o;
    if (p != std::string::npos) {
        prefix = o.substr(0, p);
        suffix = o.substr(p + 1);
    }
    std::string result = prefix;
    // Owner "c" has no earlier segment, so "b" gives "b@c_" without a leading "_".
    if (!prefix.empty()) {
        result += '_';
    }
    result += name;
    result += '@';
    result += suffix;
    return result;
}

std::string ownerOf(const std::string& id, const std::string& name)
{
    const std::string marker = name + "@";
    if (id.compare(0, marker.size(), marker) == 0)
        return id.substr(marker.size());
    // In "a_b@c_" the match is at 1: "a_" is kept, "b@" is skipped and "c_" follows.
    const std::size_t at = id.rfind("_" + marker);
    if (at == std::string::npos)
        return id;
    return id.substr(0, at + 1) + id.substr(at + 1 + marker.size());
}

std::string namePrefix(const std::string& name, int k)
{
    if (k < 0) {
        return name;
    }
    std::size_t hit = 0; // the search starts at index 1, just after this
    // For "a_b_c" and k = 1, hit goes to 1, then 3, giving "a_b_".
    for (int found = 0; found <= k; ++found) {
        hit = name.find('_', hit + 1);
        if (hit == std::string::npos) {
            return name;
        }
    }
    return name.substr(0, hit + 1);
}

std::string namePart(const std::string& text)
{
    std::string part = text;
    const std::size_t last = text.rfind('_');
    // With last at 0, last - 1 would wrap around and find the same "_" again.
    if (last != std::string::npos && last > 0) {
        const std::size_t secondToLast = text.rfind('_', last - 1);
        if (secondToLast != std::string::npos) {
            part = text.substr(secondToLast + 1);
        }
    }
    const std::size_t at = part.find('@');
    if (at != std::string::npos) {
        part.erase(at);
    }
    return part;
}

} // namespace Lumbra
