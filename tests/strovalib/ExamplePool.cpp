/*
 * Examples for the tests are built and owned here, and callers receive plain pointers. Those stay
 * valid as the pool grows, because the vector moves its unique_ptrs and not the examples.
 */
#include "ExamplePool.h"

#include <Strova/Stroke.h>

namespace StrovaTest {

Points points(std::initializer_list<std::pair<double, double>> xy)
{
    Points result;
    for (const std::pair<double, double>& p : xy)
        result.emplace_back(p.first, p.second);
    return result;
}

Example* ExamplePool::make(const Points& points)
{
    examples.push_back(std::make_unique<Example>());
    examples.back()->setPoints(new Example::PointList(points));
    return examples.back().get();
}

Example* ExamplePool::makeWithoutPoints()
{
    examples.push_back(std::make_unique<Example>());
    return examples.back().get();
}

Example* ExamplePool::makeStrokes(const std::vector<Points>& strokes)
{
    Example* example = makeWithoutPoints();
    example->setPoints(new Example::PointList());
    for (const Points& strokePoints : strokes) {
        Strova::Stroke<Strova::Point2D>* stroke = new Strova::Stroke<Strova::Point2D>();
        for (const Strova::Point2D& p : strokePoints) {
            stroke->addPoint(p);
            // The point goes into the stroke and the example's flat list, so strokes of 2 and 1
            // points give a list of 3.
            example->addPoint(p);
        }
        example->addStroke(stroke);
    }
    return example;
}

// The caller owns the example afterwards. Its slot stays in the pool as a null pointer, and an
// unknown pointer changes nothing.
void ExamplePool::release(Example* example)
{
    for (std::unique_ptr<Example>& owned : examples)
        if (owned.get() == example)
            (void)owned.release();
}

} // namespace StrovaTest
