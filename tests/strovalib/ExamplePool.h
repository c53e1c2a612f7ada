#ifndef STROVA_TESTS_EXAMPLEPOOL_H
#define STROVA_TESTS_EXAMPLEPOOL_H

#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace StrovaTest {

typedef Strova::GestureExample<Strova::Point2D> Example;
typedef std::vector<Strova::Point2D> Points;

Points points(std::initializer_list<std::pair<double, double>> xy);

// Creates examples and keeps them alive for the test (gestures do not own theirs).
class ExamplePool {
public:
    Example* make(const Points& points);
    Example* make(std::initializer_list<std::pair<double, double>> xy) { return make(points(xy)); }
    // An example whose point list was never created.
    Example* makeWithoutPoints();
    // An example of several strokes; the point list holds all of them in order.
    Example* makeStrokes(const std::vector<Points>& strokes);
    // Forget an example that a preprocessor destroyed.
    void release(Example* example);

private:
    std::vector<std::unique_ptr<Example>> examples;
};

} // namespace StrovaTest

#endif
