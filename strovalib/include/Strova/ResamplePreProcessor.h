#ifndef STROVA_RESAMPLEPREPROCESSOR_H
#define STROVA_RESAMPLEPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

namespace Strova {

// Resamples to equally spaced points along the path. The result always has
// exactly getNumberOfPoints() points; a drawing without length (all points
// equal) becomes that many copies of its point. A count below 1 leaves the
// example unchanged.
class STROVA_API ResamplePreProcessor : public PreProcessor {
public:
    ResamplePreProcessor();
    ResamplePreProcessor(const ResamplePreProcessor& other);
    ResamplePreProcessor& operator=(const ResamplePreProcessor& other);
    ~ResamplePreProcessor() override;

    using PreProcessor::process;
    void process(GestureExample<Point2D>* example) override;

    int getNumberOfPoints() const { return numberOfPoints; }
    void setNumberOfPoints(int value) { numberOfPoints = value; }

private:
    int numberOfPoints;
};

} // namespace Strova

#endif
