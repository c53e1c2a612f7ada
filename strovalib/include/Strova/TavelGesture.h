#ifndef STROVA_TAVELGESTURE_H
#define STROVA_TAVELGESTURE_H

#include <Strova/Export.h>
#include <Strova/TavelGestureExample2D.h>

#include <vector>

namespace Strova {

class Gesture;

// Angle sequences of every example of a gesture, in example order.
class STROVA_API TavelGesture {
public:
    typedef std::vector<TavelGestureExample2D*> ExampleList;

    // The gesture is not owned; the angle-sequence examples are.
    explicit TavelGesture(Gesture* gesture);
    // Copies own their own angle-sequence examples.
    TavelGesture(const TavelGesture& other);
    TavelGesture& operator=(const TavelGesture& other);
    virtual ~TavelGesture();

    Gesture* getBaseGesture() const { return baseGesture; }
    int getExampleCount() const { return static_cast<int>(tavelExamples.size()); }

    ExampleList::const_iterator begin() const { return tavelExamples.begin(); }
    ExampleList::const_iterator end() const { return tavelExamples.end(); }

private:
    void destroyExamples();

    Gesture* baseGesture;
    ExampleList tavelExamples;
};

} // namespace Strova

#endif
