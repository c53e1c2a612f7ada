#pragma once
#include <stdexcept>

namespace Lumbra {

// Thrown by engine code that a script called, to fail that script call with
// exactly this message as its Lua error (nothing prepended).
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Lumbra
