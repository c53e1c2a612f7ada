#ifndef STROVA_TAVELGESTUREEXAMPLE2D_H
#define STROVA_TAVELGESTUREEXAMPLE2D_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <vector>

namespace Strova {

// The step directions of one example: n - 1 angles in (-pi, pi] for n points.
class STROVA_API TavelGestureExample2D {
public:
    // The example is not owned.
    explicit TavelGestureExample2D(GestureExample<Point2D>* example);
    TavelGestureExample2D(const TavelGestureExample2D& other);
    TavelGestureExample2D& operator=(const TavelGestureExample2D& other);
    virtual ~TavelGestureExample2D();

    std::vector<double>& getAngleContainer() { return angleContainer; }
    const std::vector<double>& getAngleContainer() const { return angleContainer; }
    GestureExample<Point2D>* getBaseExample() const { return baseExample; }

protected:
    // Appends the directions again.
    void calculateVariables();

private:
    GestureExample<Point2D>* baseExample;
    std::vector<double> angleContainer;
};

} // namespace Strova

#endif
