#ifndef STROVA_TESTS_TESTSUPPORT_H
#define STROVA_TESTS_TESTSUPPORT_H

#include "ExamplePool.h"
#include "ScratchWorkingDirectory.h"

#include <Strova/Gesture.h>
#include <Strova/GestureExample.h>
#include <Strova/NBestList.h>
#include <Strova/Point2D.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace StrovaTest {

typedef std::unique_ptr<Strova::NBestList> ListPtr;

// The drawings of tests/data/unistroke, sorted by class and repetition.
struct SampleDrawing {
    std::string className;
    int repetition;
    Points points;
};
const std::vector<SampleDrawing>& sampleDrawings();

// A point list turned by angle about its centroid.
Points rotated(const Points& points, double angle);

} // namespace StrovaTest

#endif
