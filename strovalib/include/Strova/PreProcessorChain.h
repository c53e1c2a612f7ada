#ifndef STROVA_PREPROCESSORCHAIN_H
#define STROVA_PREPROCESSORCHAIN_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <string>
#include <vector>

namespace Strova {

class Gesture;
class PreProcessor;

// Ordered preprocessors. The chain does not own them: their creator keeps them
// alive while the chain is used.
class STROVA_API PreProcessorChain {
public:
    typedef std::vector<PreProcessor*> PreProcessorList;

    PreProcessorChain();
    PreProcessorChain(const PreProcessorChain& other);
    PreProcessorChain& operator=(const PreProcessorChain& other);
    virtual ~PreProcessorChain();

    void add(PreProcessor* preprocessor);

    // All gesture-level steps first, then the example-level steps on every
    // example (including those the gesture-level steps created); records this
    // chain as the gesture's used chain.
    void process(Gesture* gesture);
    void process(GestureExample<Point2D>* example);

    // Exact, case-sensitive match of a type string.
    bool contains(const std::string& type) const;

    const PreProcessorList& getPreProcessors() const { return preprocessors; }

private:
    PreProcessorList preprocessors;
};

} // namespace Strova

#endif
