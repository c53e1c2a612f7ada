/*
 * Plain storage for two numbers behind inline accessors: neither process() level is overridden, so
 * the base versions run, and code that needs the offsets has to read them through the getters.
 */
#ifndef STROVA_DETECTMULTISTROKEPREPROCESSOR_H
#define STROVA_DETECTMULTISTROKEPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

namespace Strova {

// Carries the offsets of a multi-stroke detection; it changes neither gestures
// nor examples.
class STROVA_API DetectMultistrokePreProcessor : public PreProcessor {
public:
    DetectMultistrokePreProcessor();
    DetectMultistrokePreProcessor(const DetectMultistrokePreProcessor& other);
    DetectMultistrokePreProcessor& operator=(const DetectMultistrokePreProcessor& other);
    ~DetectMultistrokePreProcessor() override;

    double getXOffset() const { return xOffset; }
    void setXOffset(double value) { xOffset = value; }
    double getYOffset() const { return yOffset; }
    void setYOffset(double value) { yOffset = value; }

private:
    // Kept exactly as set; the setters check neither sign nor range.
    double xOffset;
    double yOffset;
};

} // namespace Strova

#endif
