/*
 * Declares a preprocessing step with no settings of its own that changes one example in place.
 */
#ifndef STROVA_TRANSLATETOORIGINPREPROCESSOR_H
#define STROVA_TRANSLATETOORIGINPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

namespace Strova {

// Moves the centroid to (0, 0).
class STROVA_API TranslateToOriginPreProcessor : public PreProcessor {
public:
    TranslateToOriginPreProcessor();
    TranslateToOriginPreProcessor(const TranslateToOriginPreProcessor& other);
    TranslateToOriginPreProcessor& operator=(const TranslateToOriginPreProcessor& other);
    ~TranslateToOriginPreProcessor() override;

    using PreProcessor::process;
    // The using-declaration above keeps the other inherited process overloads callable; this
    // override alone would hide them.
    void process(GestureExample<Point2D>* example) override;
};

} // namespace Strova

#endif
