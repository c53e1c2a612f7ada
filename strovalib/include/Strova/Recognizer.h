#ifndef STROVA_RECOGNIZER_H
#define STROVA_RECOGNIZER_H

#include <Strova/Export.h>

#include <vector>

namespace Strova {

class Algorithm;
class Gesture;
class NBestList;
class PreProcessorChain;

// Entry point of the library: holds the training set, the preprocessor chains
// for training and for input, and the algorithm object of the chosen kind.
// It owns the chains it is given (not their preprocessors) and its algorithm
// object; it does not own the gestures.
class STROVA_API Recognizer {
public:
    // Fixed underlying type: values other than these are valid and select no
    // algorithm.
    enum ALGORITHM : int { ONE_DOLLAR = 1, RUBINE = 2, TAVEL = 3, PROCRUSTES = 4 };

    // The process-wide instance, created on first use.
    static Recognizer& getInstance();

    // Independent instances (tools, tests); the game uses getInstance().
    Recognizer();
    virtual ~Recognizer();
    // Not copyable: a copy would free the chains and the algorithm twice.
    Recognizer(const Recognizer&) = delete;
    Recognizer& operator=(const Recognizer&) = delete;

    // Takes effect at the next prepareForRecognition() or recognize().
    void setAlgorithm(ALGORITHM kind) { algorithm = kind; }
    ALGORITHM getAlgorithm() const { return algorithm; }

    // The recognizer takes ownership. A replaced chain is kept alive until the
    // recognizer is destroyed, since gestures it processed still point at it.
    void setPreProcessorChain(PreProcessorChain* chain);
    void setExamplesPreProcessorChain(PreProcessorChain* chain);
    void setInputPreProcessorChain(PreProcessorChain* chain);

    void train(Gesture* gesture);
    // Runs the examples chain over every trained gesture, trains the algorithm
    // and lets it compute its trained data. Call once, after all train() calls.
    void prepareForRecognition();
    // Runs the input chain over the gesture (changing its examples) and returns
    // the algorithm's new list, owned by the caller; null when the algorithm
    // kind is none of the known ones.
    NBestList* recognize(Gesture* gesture);
    // Forgets every trained gesture and what the algorithm made of them, so that a new
    // training starts clean; the gestures themselves stay their owner's. Chains and the
    // algorithm kind stay as they are.
    void clearTraining();

private:
    void assignAlgorithm();
    void retire(PreProcessorChain* chain);
    void adopt(PreProcessorChain* chain);

    ALGORITHM algorithm;
    PreProcessorChain* examplesChain;
    PreProcessorChain* inputChain;
    int currentKind;
    Algorithm* algorithmObject;
    std::vector<Gesture*> trainingSet;
    std::vector<PreProcessorChain*> retiredChains;
};

} // namespace Strova

#endif
