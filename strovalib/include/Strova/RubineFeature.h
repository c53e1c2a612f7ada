#ifndef STROVA_RUBINEFEATURE_H
#define STROVA_RUBINEFEATURE_H

#include <Strova/Export.h>

namespace Strova {

// Scope of the geometric features of the statistical recognizer.
class STROVA_API RubineFeature {
public:
    // Fixed underlying type: any int is a valid value, and values outside
    // 0 .. 10 name no feature.
    enum FEATURE : int {
        INIT_ANGLE_SINE = 0,
        INIT_ANGLE_COSINE = 1,
        BOUNDING_BOX_DIAGONAL_LENGTH = 2,
        BOUNDING_BOX_DIAGONAL_ANGLE = 3,
        ENDS_DISTANCE = 4,
        ENDS_ANGLE_SINE = 5,
        ENDS_ANGLE_COSINE = 6,
        PATH_LENGTH = 7,
        TOTAL_ANGLE_TRAVERSED = 8,
        TOTAL_ABS_ANGLE_TRAVERSED = 9,
        TOTAL_SQUARED_ANGLE_TRAVERSED = 10
    };

    RubineFeature();
    virtual ~RubineFeature();
};

} // namespace Strova

#endif
