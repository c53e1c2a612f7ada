/*
 * Directs training and recognition through one shared instance. Gestures are collected first;
 * preparing then runs the examples chain over them and trains the selected algorithm, and
 * recognizing runs the input chain over the gesture before handing it on. Chains and the algorithm
 * object are owned and deleted here, while gestures are only pointed to.
 */
#include <Strova/Recognizer.h>

#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/OneDollarAlgorithm.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/ProcrustesAlgorithm.h>
#include <Strova/RubineAlgorithm.h>
#include <Strova/TavelAlgorithm.h>

#include <algorithm>

namespace Strova {

Recognizer& Recognizer::getInstance()
{
    static Recognizer instance;
    return instance;
}

Recognizer::Recognizer()
    : algorithm(ONE_DOLLAR), examplesChain(nullptr), inputChain(nullptr), currentKind(0),
      algorithmObject(nullptr)
{}

Recognizer::~Recognizer()
{
    delete inputChain;
    // One chain may fill both roles and must be deleted once.
    if (examplesChain != inputChain)
        delete examplesChain;
    for (PreProcessorChain* chain : retiredChains)
        delete chain;
    delete algorithmObject;
}

// Replaced chains are kept until destruction, because gestures they processed were given their
// address. A chain still in either role, or already listed, is not added.
void Recognizer::retire(PreProcessorChain* chain)
{
    if (!chain || chain == examplesChain || chain == inputChain)
        return;
    if (std::find(retiredChains.begin(), retiredChains.end(), chain) == retiredChains.end())
        retiredChains.push_back(chain);
}

// Takes a chain that returns to use off the retired list, or the destructor would delete it twice.
void Recognizer::adopt(PreProcessorChain* chain)
{
    retiredChains.erase(std::remove(retiredChains.begin(), retiredChains.end(), chain),
                        retiredChains.end());
}

void Recognizer::setPreProcessorChain(PreProcessorChain* chain)
{
    adopt(chain);
    PreProcessorChain* oldExamples = examplesChain;
    PreProcessorChain* oldInput = inputChain;
    examplesChain = chain;
    inputChain = chain;
    // Must follow both assignments, since retire compares against the current roles.
    retire(oldExamples);
    retire(oldInput);
}

void Recognizer::setExamplesPreProcessorChain(PreProcessorChain* chain)
{
    adopt(chain);
    PreProcessorChain* old = examplesChain;
    examplesChain = chain;
    retire(old);
}

void Recognizer::setInputPreProcessorChain(PreProcessorChain* chain)
{
    adopt(chain);
    PreProcessorChain* old = inputChain;
    inputChain = chain;
    retire(old);
}

void Recognizer::train(Gesture* gesture)
{
    if (gesture)
        trainingSet.push_back(gesture);
}

// Replaces the algorithm object only when the selected kind has changed. The new object is
// untrained, so prepareForRecognition has to run again after a switch.
void Recognizer::assignAlgorithm()
{
    if (currentKind == algorithm)
        return;
    delete algorithmObject;
    switch (algorithm) {
    case ONE_DOLLAR:
        algorithmObject = new OneDollarAlgorithm();
        break;
    case RUBINE:
        algorithmObject = new RubineAlgorithm();
        break;
    case TAVEL:
        algorithmObject = new TavelAlgorithm();
        break;
    case PROCRUSTES:
        algorithmObject = new ProcrustesAlgorithm();
        break;
    default:
        algorithmObject = nullptr;
        break;
    }
    currentKind = algorithm;
}

void Recognizer::prepareForRecognition()
{
    assignAlgorithm();
    if (!algorithmObject)
        return;
    for (Gesture* gesture : trainingSet) {
        // Runs before train so that the algorithm learns from processed examples.
        if (examplesChain)
            examplesChain->process(gesture);
        algorithmObject->train(gesture);
    }
    algorithmObject->prepareForRecognition();
}

NBestList* Recognizer::recognize(Gesture* gesture)
{
    assignAlgorithm();
    // An unknown kind gives a null result, not an empty list, so callers must check for it.
    if (!algorithmObject)
        return nullptr;
    if (inputChain)
        inputChain->process(gesture);
    return algorithmObject->recognize(gesture);
}

void Recognizer::clearTraining()
{
    trainingSet.clear();
    // The algorithm keeps its own view of the gestures it was trained with.
    delete algorithmObject;
    // Keeps the later delete in assignAlgorithm or the destructor from freeing the same object
    // again.
    algorithmObject = nullptr;
    currentKind = 0;
}

} // namespace Strova
