/*
 * Defines the constructor and destructor of RubineFeature, both with default behaviour.
 */
#include <Strova/RubineFeature.h>

namespace Strova {

RubineFeature::RubineFeature() = default;

RubineFeature::~RubineFeature() = default;

} // namespace Strova
