#ifndef STROVA_DIRECTIONINDEPENDENCEPREPROCESSOR_H
#define STROVA_DIRECTIONINDEPENDENCEPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

namespace Strova {

// Lets a single-stroke gesture match in either drawing direction by adding a
// reversed copy of every example after the existing ones. The copies are new
// examples; like every example of a gesture they belong to whoever owns the
// gesture's examples. Gestures of two or more strokes are left unchanged.
class STROVA_API DirectionIndependencePreProcessor : public PreProcessor {
public:
    DirectionIndependencePreProcessor();
    DirectionIndependencePreProcessor(const DirectionIndependencePreProcessor& other);
    DirectionIndependencePreProcessor& operator=(const DirectionIndependencePreProcessor& other);
    ~DirectionIndependencePreProcessor() override;

    using PreProcessor::process;
    void process(Gesture* gesture) override;
};

} // namespace Strova

#endif
