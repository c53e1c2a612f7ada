#ifndef STROVA_FILTERPREPROCESSOR_H
#define STROVA_FILTERPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

namespace Strova {

// Drops jitter: a point is kept only when it moved more than an offset on
// either axis since the input point just before it (not the last kept one).
class STROVA_API FilterPreProcessor : public PreProcessor {
public:
    FilterPreProcessor();
    FilterPreProcessor(const FilterPreProcessor& other);
    FilterPreProcessor& operator=(const FilterPreProcessor& other);
    ~FilterPreProcessor() override;

    using PreProcessor::process;
    void process(GestureExample<Point2D>* example) override;

    double getXOffset() const { return xOffset; }
    void setXOffset(double value) { xOffset = value; }
    double getYOffset() const { return yOffset; }
    void setYOffset(double value) { yOffset = value; }

private:
    double xOffset;
    double yOffset;
};

} // namespace Strova

#endif
