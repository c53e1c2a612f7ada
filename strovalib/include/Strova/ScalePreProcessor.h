#ifndef STROVA_SCALEPREPROCESSOR_H
#define STROVA_SCALEPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

namespace Strova {

// Scales the coordinates to the reference square: uniformly for a drawing
// that is one-dimensional (a line), per axis otherwise. The box is not moved.
// An axis without extent is left unscaled.
class STROVA_API ScalePreProcessor : public PreProcessor {
public:
    ScalePreProcessor();
    ScalePreProcessor(const ScalePreProcessor& other);
    ScalePreProcessor& operator=(const ScalePreProcessor& other);
    ~ScalePreProcessor() override;

    using PreProcessor::process;
    void process(GestureExample<Point2D>* example) override;

    double getSquareSize() const { return squareSize; }
    void setSquareSize(double value) { squareSize = value; }
    double get1DTreshold() const { return oneDimensionalThreshold; }
    void set1DTreshold(double value) { oneDimensionalThreshold = value; }

private:
    double squareSize;
    double oneDimensionalThreshold;
};

} // namespace Strova

#endif
