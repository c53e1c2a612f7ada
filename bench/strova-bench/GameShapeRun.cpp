/*
 * Measures speed and accuracy on a small training set from one subject at one speed, tested with
 * that subject's drawings at the other speeds. run() first lets choose() pick the classes,
 * training drawings and inputs, all kept as indices into the log. It then times the bare algorithm
 * on drawings processed beforehand, and after that a full recognizer that gets raw drawings. Hits
 * are counted only in the second part. describe() and print() report what run() left in the
 * fields, so they belong after it.
 */
#include "GameShapeRun.h"

#include "CoutSilencer.h"

#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/Recognizer.h>

#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

namespace StrovaBench {

namespace {

const std::size_t gameGestures = 7;
const std::size_t gameExamples = 10;

typedef Strova::GestureExample<Strova::Point2D> Example;

// Gives every use its own point list, so a chain can change the points without touching the log,
// which later copies still need in raw form.
std::unique_ptr<Example> copyOf(const UnistrokeLog::Drawing& drawing)
{
    std::unique_ptr<Example> example = std::make_unique<Example>();
    example->setPoints(new Example::PointList(drawing.points));
    return example;
}

} // namespace

GameShapeRun::GameShapeRun(const UnistrokeLog& log, AlgorithmSetup& setup, int passes)
    : log(log), setup(setup), passes(passes)
{}

// Takes the first subject and speed that offer enough classes. The fields are written only once
// such a pair is found.
bool GameShapeRun::choose()
{
    const std::vector<UnistrokeLog::Drawing>& drawings = log.getDrawings();
    // Subject, then speed, then class, leading to indices into the log. The sorted maps make the
    // choice repeatable for the same log.
    std::map<std::string, std::map<std::string, std::map<std::string, std::vector<std::size_t>>>>
        bySubject;
    for (std::size_t i = 0; i < drawings.size(); ++i)
        bySubject[drawings[i].subject][drawings[i].speed][drawings[i].className].push_back(i);
    for (const auto& s : bySubject) {
        // Prefer the medium speed for training: the others then lie on both sides.
        std::vector<std::string> speeds;
        if (s.second.count("medium"))
            speeds.push_back("medium");
        for (const auto& sp : s.second)
            if (sp.first != "medium")
                speeds.push_back(sp.first);
        for (const std::string& sp : speeds) {
            std::vector<std::string> chosen;
            // Classes are taken in name order until seven have at least ten drawings; later ones
            // are ignored even if they qualify.
            for (const auto& c : s.second.at(sp))
                if (c.second.size() >= gameExamples && chosen.size() < gameGestures)
                    chosen.push_back(c.first);
            if (chosen.size() < gameGestures)
                continue;
            subject = s.first;
            speed = sp;
            classes = chosen;
            training.clear();
            inputs.clear();
            for (std::size_t c = 0; c < classes.size(); ++c) {
                const std::vector<std::size_t>& all = s.second.at(sp).at(classes[c]);
                // Only the first ten indices train. With 12 drawings of a class at this speed, the
                // last two are neither trained nor recognized.
                training.emplace_back(all.begin(),
                                      all.begin() + static_cast<std::ptrdiff_t>(gameExamples));
                for (const auto& other : s.second) {
                    if (other.first == sp)
                        continue;
                    // A class may be missing at another speed; it then adds no inputs from there.
                    std::map<std::string, std::vector<std::size_t>>::const_iterator found =
                        other.second.find(classes[c]);
                    if (found != other.second.end())
                        for (std::size_t d : found->second)
                            inputs.emplace_back(d, c);
                }
            }
            // The search ends at the first qualifying speed, so the result is also false when this
            // subject drew none of the chosen classes at another speed.
            return !inputs.empty();
        }
    }
    return false;
}

bool GameShapeRun::run()
{
    if (!choose())
        return false;
    // Stays in force until run() returns, so it covers both timed parts.
    CoutSilencer silence(setup.printsScores());
    const std::vector<UnistrokeLog::Drawing>& drawings = log.getDrawings();
    Strova::PreProcessorChain* chain = setup.getChain();

    // The algorithm alone, on processed drawings.
    std::vector<std::unique_ptr<Example>> trainExamples;
    // The gestures are handed plain pointers to the examples. trainExamples owns them and is
    // declared first, so it is destroyed after the gestures.
    std::vector<std::unique_ptr<Strova::Gesture>> gestures;
    for (std::size_t c = 0; c < classes.size(); ++c) {
        gestures.push_back(std::make_unique<Strova::Gesture>(classes[c]));
        for (std::size_t d : training[c]) {
            trainExamples.push_back(copyOf(drawings[d]));
            gestures.back()->addExample(trainExamples.back().get());
        }
        // Runs once all examples of the class are attached, and outside the timed sections.
        if (chain)
            chain->process(gestures.back().get());
    }
    std::vector<std::unique_ptr<Example>> inputExamples;
    for (const auto& input : inputs) {
        inputExamples.push_back(copyOf(drawings[input.first]));
        if (chain)
            chain->process(inputExamples.back().get());
    }
    // Each pass trains a new algorithm, so each preparation starts from the same state and gives
    // one sample.
    for (int pass = 0; pass < passes; ++pass) {
        std::unique_ptr<Strova::Algorithm> algorithm = setup.makeAlgorithm();
        for (const std::unique_ptr<Strova::Gesture>& gesture : gestures)
            algorithm->train(gesture.get());
        const TimingSeries::Clock::time_point start = TimingSeries::Clock::now();
        algorithm->prepareForRecognition();
        algorithmPrepare.add(TimingSeries::Clock::now() - start);
        // Recognition is measured on the first pass only, but repeated there. With 5 passes and
        // 140 inputs this gives 5 preparation samples and 700 recognition samples.
        if (pass > 0)
            continue;
        for (int repeat = 0; repeat < passes; ++repeat) {
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                Strova::Gesture input("input");
                input.addExample(inputExamples[i].get());
                // The example already went through this chain above; the gesture is told which one
                // it was.
                input.setUsedPreProcessorChain(chain);
                const TimingSeries::Clock::time_point begin = TimingSeries::Clock::now();
                Strova::NBestList* list = algorithm->recognize(&input);
                algorithmRecognize.add(TimingSeries::Clock::now() - begin);
                // The result list belongs to the caller, and it is freed after the sample is taken
                // so that its deletion is not timed.
                delete list;
            }
        }
    }

    // The recognizer end to end, as the game calls it: the input chain runs on
    // a fresh raw drawing inside recognize().
    std::vector<std::unique_ptr<Example>> rawTraining;
    std::vector<std::unique_ptr<Strova::Gesture>> rawGestures;
    Strova::Recognizer recognizer;
    recognizer.setAlgorithm(setup.getKind());
    // The recognizer owns the chain it is given, so it gets a new one instead of the setup's own.
    recognizer.setPreProcessorChain(setup.makeChain());
    for (std::size_t c = 0; c < classes.size(); ++c) {
        rawGestures.push_back(std::make_unique<Strova::Gesture>(classes[c]));
        for (std::size_t d : training[c]) {
            rawTraining.push_back(copyOf(drawings[d]));
            rawGestures.back()->addExample(rawTraining.back().get());
        }
        recognizer.train(rawGestures.back().get());
    }
    const TimingSeries::Clock::time_point start = TimingSeries::Clock::now();
    recognizer.prepareForRecognition();
    // There is a single preparation here, so the median printed for this series is simply that one
    // value.
    recognizerPrepare.add(TimingSeries::Clock::now() - start);
    for (int pass = 0; pass < passes; ++pass) {
        for (const auto& in : inputs) {
            // A new raw copy is needed on every pass, because recognize() runs the input chain on
            // it. The copying stays outside the timed section.
            std::unique_ptr<Example> raw = copyOf(drawings[in.first]);
            Strova::Gesture input("input");
            input.addExample(raw.get());
            const TimingSeries::Clock::time_point begin = TimingSeries::Clock::now();
            Strova::NBestList* list = recognizer.recognize(&input);
            recognizerRecognize.add(TimingSeries::Clock::now() - begin);
            // Later passes only add timings. Counting hits once keeps trials equal to the number
            // of inputs.
            if (pass == 0) {
                ++trials;
                // Gestures are compared by address: the best match must be the very object trained
                // for the input's class. An empty list counts as a trial without a hit.
                if (list && list->getNumberOfScores() > 0 &&
                    list->getFirst().getGesture() == rawGestures[in.second].get())
                    ++hits;
            }
            delete list;
        }
    }
    return true;
}

std::string GameShapeRun::describe() const
{
    std::ostringstream text;
    text << "subject " << subject << ", speed " << speed << ", " << classes.size() << " gestures x "
         << gameExamples << " examples (";
    for (std::size_t c = 0; c < classes.size(); ++c)
        text << (c ? " " : "") << classes[c];
    text << "); " << inputs.size() << " drawings of the other speeds recognized";
    return text.str();
}

void GameShapeRun::print(std::ostream& out) const
{
    const std::string& n = setup.getName();
    out << std::fixed << std::setprecision(2);
    out << n << "_game_recognize_median: " << algorithmRecognize.medianMicroseconds() << " us\n";
    out << n << "_game_recognize_p99: " << algorithmRecognize.percentileMicroseconds(99.0)
        << " us\n";
    out << n << "_game_prepare_median: " << algorithmPrepare.medianMicroseconds() << " us\n";
    out << n << "_game_prepare_p99: " << algorithmPrepare.percentileMicroseconds(99.0) << " us\n";
    out << n << "_game_recognizer_recognize_median: " << recognizerRecognize.medianMicroseconds()
        << " us\n";
    out << n
        << "_game_recognizer_recognize_p99: " << recognizerRecognize.percentileMicroseconds(99.0)
        << " us\n";
    out << n << "_game_recognizer_prepare: " << recognizerPrepare.medianMicroseconds() << " us\n";
    // 45 hits in 60 trials print as 75.00 %; without trials the value is 0 instead of a division
    // by zero.
    out << n << "_game_top1_cross_speed: "
        << (trials ? 100.0 * static_cast<double>(hits) / static_cast<double>(trials) : 0.0)
        << " %\n";
    out.unsetf(std::ios::floatfield);
}

} // namespace StrovaBench
