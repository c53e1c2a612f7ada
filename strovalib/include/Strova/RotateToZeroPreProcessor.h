#ifndef STROVA_ROTATETOZEROPREPROCESSOR_H
#define STROVA_ROTATETOZEROPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

namespace Strova {

// Turns the drawing about its centroid so that the centroid lies in the +x
// direction from the first point.
class STROVA_API RotateToZeroPreProcessor : public PreProcessor {
public:
    RotateToZeroPreProcessor();
    RotateToZeroPreProcessor(const RotateToZeroPreProcessor& other);
    RotateToZeroPreProcessor& operator=(const RotateToZeroPreProcessor& other);
    ~RotateToZeroPreProcessor() override;

    using PreProcessor::process;
    void process(GestureExample<Point2D>* example) override;
};

} // namespace Strova

#endif
