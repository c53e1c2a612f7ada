#ifndef STROVA_ALGORITHM_H
#define STROVA_ALGORITHM_H

#include <Strova/Export.h>

#include <vector>

namespace Strova {

class Gesture;
class NBestList;

// Base of the recognizers. Trained gestures are not owned.
class STROVA_API Algorithm {
public:
    typedef std::vector<Gesture*> GestureList;

    Algorithm();
    Algorithm(const Algorithm& other);
    Algorithm& operator=(const Algorithm& other);
    virtual ~Algorithm();

    // A new list owned by the caller.
    virtual NBestList* recognize(Gesture* gesture) = 0;
    virtual void prepareForRecognition();
    // Calls the single-gesture train() for every entry, so overrides see each.
    virtual void train(const GestureList& gestures);
    virtual void train(Gesture* gesture);
    virtual GestureList& getTrainedGestures();

protected:
    GestureList trainedGestures;
};

} // namespace Strova

#endif
