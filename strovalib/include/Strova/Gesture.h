#ifndef STROVA_GESTURE_H
#define STROVA_GESTURE_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>

#include <string>
#include <vector>

namespace Strova {

class PreProcessorChain;

// A named gesture class: a trained template or the input to recognize.
// It keeps pointers to its examples and never destroys them.
class STROVA_API Gesture {
public:
    typedef GestureExample<Point2D> Example;
    typedef std::vector<Example*> ExampleList;

    static constexpr int undefinedNumberOfStrokes = -1;

    explicit Gesture(const std::string& name);
    // Copies share the example pointers.
    Gesture(const Gesture& other);
    Gesture& operator=(const Gesture& other);
    virtual ~Gesture();

    std::string getName() const;

    // The first example added while the stroke count is undefined fixes it.
    // A null pointer is ignored.
    void addExample(Example* example);
    void removeExample(Example* example);
    void removeAllExamples();

    int getExampleCount() const { return static_cast<int>(examples.size()); }
    int getNumberOfStrokes() const { return numberOfStrokes; }
    void setNumberOfStrokes(int strokes) { numberOfStrokes = strokes; }

    PreProcessorChain* getUsedPreProcessorChain() const { return usedPreProcessorChain; }
    void setUsedPreProcessorChain(PreProcessorChain* chain) { usedPreProcessorChain = chain; }

    ExampleList::iterator begin() { return examples.begin(); }
    ExampleList::iterator end() { return examples.end(); }
    ExampleList::const_iterator begin() const { return examples.begin(); }
    ExampleList::const_iterator end() const { return examples.end(); }

private:
    std::string name;
    ExampleList examples;
    PreProcessorChain* usedPreProcessorChain;
    int numberOfStrokes;
};

} // namespace Strova

#endif
