#ifndef STROVA_PREPROCESSOR_H
#define STROVA_PREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <string>

namespace Strova {

class Gesture;

// Base of the normalization steps. A concrete preprocessor overrides the
// process() of its level (gesture or example); the other one does nothing.
// Chains and recognizers identify preprocessors by their type string.
class STROVA_API PreProcessor {
public:
    explicit PreProcessor(const std::string& type);
    PreProcessor(const PreProcessor& other);
    PreProcessor& operator=(const PreProcessor& other);
    virtual ~PreProcessor();

    // Null pointers are ignored.
    virtual void process(Gesture* gesture);
    virtual void process(GestureExample<Point2D>* example);

    const std::string& getType() const { return type; }

private:
    std::string type;
};

} // namespace Strova

#endif
