#pragma once

#include <string>

namespace Lumbra {

// Identifier of an object built from a content file for an owner: the name goes before the
// owner's last segment, joined with "_" and "@" ("b" for "a_c" gives "a_b@c_").
std::string composeID(const std::string& name, const std::string& owner);

// The owner that composeID was given for an identifier composed with name, so that an object
// built again gets the very same identifier ("a_b@c_" for b gives "a_c_"); the identifier
// itself when name is not composed into it.
std::string ownerOf(const std::string& id, const std::string& name);

// name up to and including its (k+1)-th "_" found from index 1 on; the whole name when it has
// fewer (or k is negative).
std::string namePrefix(const std::string& name, int k);

// The content name inside a composed identifier: what follows the second-to-last "_" (or the
// whole text with fewer than two), cut before its first "@".
std::string namePart(const std::string& text);

} // namespace Lumbra
