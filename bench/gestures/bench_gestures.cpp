// How well the game tells its spells apart: the recognizer set up as the game sets it up, trained
// from the shipped gesture file, recognizes fresh strokes of another simulated hand; then random
// scribbles show which minimum score would reject doodles without losing real spells. Every
// algorithm the game may choose is measured on the same strokes, and a table puts them side by
// side. Prints "name: value unit" lines.
//
//   bench_gestures [GESTURE_FILE [SEED]]

#include "HandModel.h"
#include "gestures/GestureRecognizerSetup.h"
#include "Random.h"
#include "Spells.h"

#include <Strova/Gesture.h>
#include <Strova/GestureExample.h>
#include <Strova/NBestList.h>
#include <Strova/Recognizer.h>

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef Strova::GestureExample<Strova::Point2D> Example;

const int strokesPerSpell = 200;
const int scribbleCount = 1000;
// Minimum scores worth trying, on each algorithm's own scale.
std::vector<double> candidateThresholds(Strova::Recognizer::ALGORITHM kind)
{
    // measure() walks the list in order and recommends the step before the last one that passes,
    // so each list must stay ascending. Its first entry is also the answer when no candidate
    // passes.
    switch (kind) {
    case Strova::Recognizer::PROCRUSTES: // cosine similarity, -1 to 1
        return {0.5, 0.6, 0.7, 0.75, 0.8, 0.82, 0.84, 0.86, 0.88, 0.9, 0.92, 0.94};
    case Strova::Recognizer::ONE_DOLLAR: // 0 to 1
        return {0.5, 0.6, 0.65, 0.7, 0.72, 0.74, 0.76, 0.78, 0.8, 0.82, 0.85};
    default: // 0 to 100
        return {50, 55, 60, 65, 70, 72, 74, 76, 78, 80, 85};
    }
}

// The recognizer as the game configures it, trained from a gesture file.
class GameRecognizer {
public:
    // Configures the recognizer before load() trains it. Call load() once and go on to recognize()
    // only if it returned true: a second load() would add its gestures to those already held.
    explicit GameRecognizer(Strova::Recognizer::ALGORITHM kind) { setup.applyTo(recognizer, kind); }

    // Element names below the root do not matter, as in the game; attributes do.
    bool load(const std::string& path, std::string& error)
    {
        // The nesting alone gives the meaning: children of the root are gestures, their children
        // examples, and the elements inside those the points. TinyXML returns null where there is
        // no further child or sibling, which ends each loop.
        TiXmlDocument document;
        if (!document.LoadFile(path.c_str())) {
            error = path + ": " + document.ErrorDesc();
            return false;
        }
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* g = root ? root->FirstChildElement() : nullptr; g;
             g = g->NextSiblingElement()) {
            const char* name = g->Attribute("name");
            if (!name)
                continue;
            gestures.push_back(std::make_unique<Strova::Gesture>(name));
            for (const TiXmlElement* e = g->FirstChildElement(); e; e = e->NextSiblingElement()) {
                auto example = std::make_unique<Example>();
                for (const TiXmlElement* p = e->FirstChildElement(); p;
                     p = p->NextSiblingElement()) {
                    double x = 0.0;
                    double y = 0.0;
                    // A point counts only when both coordinates can be read; otherwise it is left
                    // out and the stroke runs straight on to the next one.
                    if (p->QueryDoubleAttribute("x", &x) == TIXML_SUCCESS &&
                        p->QueryDoubleAttribute("y", &y) == TIXML_SUCCESS)
                        example->addPoint(Strova::Point2D(x, y));
                }
                if (example->getNumberOfPoints() == 0)
                    continue;
                // The gesture gets a raw pointer while examples takes over ownership. Moving the
                // unique_ptr, or growing either vector, leaves the object at the same address, so
                // the pointers handed out here and to train() stay valid.
                gestures.back()->addExample(example.get());
                examples.push_back(std::move(example));
            }
            recognizer.train(gestures.back().get());
        }
        if (gestures.empty()) {
            error = path + ": no gestures";
            return false;
        }
        // Comes after the last train() and before the first recognize(), so that the preparation
        // covers every gesture taken from the file.
        recognizer.prepareForRecognition();
        return true;
    }

    std::size_t exampleCount() const { return examples.size(); }

    struct Result {
        // Empty when nothing came back.
        std::string name;
        double score = 0.0;
        // Lead over the runner-up, and its name.
        double margin = 0.0;
        std::string runnerUp;
    };

    // Wraps the stroke as a gesture with one example, built point by point like the training ones,
    // and asks for the ranked list. The unique_ptr frees that list on return, so the names and
    // scores are copied into Result first.
    Result recognize(const GestureGen::Stroke& stroke)
    {
        Example example;
        for (const GestureGen::Pixel& p : stroke)
            example.addPoint(Strova::Point2D(p.x, p.y));
        Strova::Gesture input("input");
        input.addExample(&example);
        std::unique_ptr<Strova::NBestList> list(recognizer.recognize(&input));
        Result result;
        // With no answer the default Result goes back: measure() files it as a confusion with
        // "nothing", and its score of 0 lies below every candidate threshold, so it also counts as
        // lost.
        if (!list || list->getNumberOfScores() == 0 || !list->getFirst().getGesture())
            return result;
        const Strova::Score first = list->getFirst();
        result.name = first.getGesture()->getName();
        result.score = first.getScore();
        // Starts as the full score, which stands as the lead when there is no second entry. With
        // 0.9 first and 0.7 second the margin becomes 0.2; a lone 0.9 keeps 0.9.
        result.margin = first.getScore();
        if (list->getNumberOfScores() > 1 && list->get(1).getGesture()) {
            result.margin -= list->get(1).getScore();
            result.runnerUp = list->get(1).getGesture()->getName();
        }
        return result;
    }

private:
    // The recognizer holds on to all of these, so it goes first.
    Lumbra::GestureRecognizerSetup setup;
    std::vector<std::unique_ptr<Strova::Gesture>> gestures;
    std::vector<std::unique_ptr<Example>> examples;
    // Must stay the last member: members are destroyed in reverse order, so this one is gone
    // before the examples, gestures and setup it refers to.
    Strova::Recognizer recognizer;
};

// Rounds to whole pixels, then clamps, so a stroke that runs off the screen slides along its edge:
// x = -3.4 becomes 0, and x = screenWidth becomes screenWidth - 1.
GestureGen::Pixel clampToScreen(double x, double y)
{
    const int px = static_cast<int>(std::lround(x));
    const int py = static_cast<int>(std::lround(y));
    return {std::max(0, std::min(GestureGen::screenWidth - 1, px)),
            std::max(0, std::min(GestureGen::screenHeight - 1, py))};
}

// n points evenly along a polyline, with a little noise, somewhere on the screen.
GestureGen::Stroke along(const std::vector<std::pair<double, double>>& corners, int n,
                         GestureGen::Random& rng)
{
    // at[i] is the distance along the line to corner i, so at.back() is the whole length. Corners
    // (0,0), (3,4), (3,10) give 0, 5, 11; with n = 12 the points lie 1 apart, and k = 6 falls in
    // the second segment with f = 1/6, at (3,5) before offset and noise. Needs at least two
    // corners and an n of 2 or more, since n - 1 divides.
    std::vector<double> at(1, 0.0);
    for (std::size_t i = 1; i < corners.size(); ++i)
        at.push_back(at.back() +
                     std::hypot(corners[i].first - corners[i - 1].first,
                                corners[i].second - corners[i - 1].second));
    const double ox = rng.uniform(400.0, 880.0);
    const double oy = rng.uniform(300.0, 720.0);
    GestureGen::Stroke stroke;
    std::size_t segment = 1;
    for (int k = 0; k < n; ++k) {
        const double s = at.back() * k / (n - 1);
        // s never falls as k grows, so the search carries on from the last segment used. The first
        // condition stops it at the final segment, even if rounding puts s a hair past the total.
        while (segment + 1 < at.size() && at[segment] < s)
            ++segment;
        const double span = at[segment] - at[segment - 1];
        const double f = span > 0.0 ? (s - at[segment - 1]) / span : 0.0;
        const double x =
            corners[segment - 1].first + f * (corners[segment].first - corners[segment - 1].first);
        const double y = corners[segment - 1].second +
            f * (corners[segment].second - corners[segment - 1].second);
        stroke.push_back(
            clampToScreen(ox + x + 0.7 * rng.gaussian(), oy + y + 0.7 * rng.gaussian()));
    }
    return stroke;
}

// Doodles that are no spell: random walks, zigzags and curves of 6 to 80 points.
GestureGen::Stroke scribble(int kind, GestureGen::Random& rng)
{
    const double pi = 3.141592653589793;
    const int n = 6 + static_cast<int>(rng.next() % 75);
    std::vector<std::pair<double, double>> corners(1, {0.0, 0.0});
    // Every kind starts from this random direction. All draws share one generator, so adding,
    // removing or reordering one changes the scribbles that follow for the same seed.
    double heading = rng.uniform(0.0, 2.0 * pi);
    if (kind == 0) {
        // A random walk: each turn is added to the last heading, so the direction drifts instead
        // of jumping. The first corner is there already, so n - 1 steps give n corners, which
        // along() then replaces with evenly spaced points.
        for (int k = 1; k < n; ++k) {
            heading += 0.6 * rng.gaussian();
            const double step = rng.uniform(3.0, 15.0);
            corners.push_back({corners.back().first + step * std::cos(heading),
                               corners.back().second + step * std::sin(heading)});
        }
        return along(corners, n, rng);
    }
    if (kind == 1) {
        const int legs = 2 + static_cast<int>(rng.next() % 5);
        for (int k = 0; k < legs; ++k) {
            const double leg = rng.uniform(20.0, 150.0);
            corners.push_back({corners.back().first + leg * std::cos(heading),
                               corners.back().second + leg * std::sin(heading)});
            // Turns by 60 to 180 degrees to either side, so each corner is sharp; at 180 the next
            // leg runs back over the last one.
            heading += rng.uniform(pi / 3.0, pi) * (rng.chance(0.5) ? 1.0 : -1.0);
        }
        return along(corners, n, rng);
    }
    // A smooth curve: the heading swings through bend, up to 270 degrees either way, while wobble
    // lays one full sine wave over it that is zero at both ends.
    const double length = rng.uniform(40.0, 400.0);
    const double bend = rng.uniform(-1.5 * pi, 1.5 * pi);
    const double wobble = rng.uniform(-0.5, 0.5);
    const int pieces = 60;
    for (int k = 0; k < pieces; ++k) {
        // Takes the heading at the middle of each piece: the first uses f = 0.5/60, the last
        // 59.5/60. A length of 120 is laid down as 60 pieces of 2.
        const double f = (k + 0.5) / pieces;
        const double h = heading + bend * f + wobble * std::sin(2.0 * pi * f);
        corners.push_back({corners.back().first + length / pieces * std::cos(h),
                           corners.back().second + length / pieces * std::sin(h)});
    }
    return along(corners, n, rng);
}

// Picks an actual value by rounded index: p = 0 gives the smallest, 100 the largest. For 1000
// values and p = 99 the index is 0.99 * 999 + 0.5 = 989.51, cut to 989. values is passed by copy,
// so sorting leaves the caller's order alone.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t i =
        static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// What one algorithm achieved, for the table at the end.
struct Outcome {
    std::string name;
    double accuracy = 0.0;
    int misrecognized = 0;
    double leadMin = 0.0;
    double recommended = 0.0;
    long scribblesRejected = 0;
    // Spell strokes scoring below the recommended minimum, whether or not the right spell came
    // first.
    long gesturesLost = 0;
    double recognizeMicroseconds = 0.0;
};

// Runs one algorithm over the spells' strokes and the scribbles; false when the file did not load.
bool measure(Strova::Recognizer::ALGORITHM kind, const std::string& file,
             const std::vector<std::vector<GestureGen::Stroke>>& strokes,
             const std::vector<GestureGen::Stroke>& scribbles, Outcome& outcome)
{
    // The lower-case name keeps the metric lines of the algorithms apart. std::tolower is
    // undefined for a negative char, hence the cast to unsigned char.
    const std::string tag = [&] {
        std::string lower = Lumbra::GestureRecognizerSetup::nameOf(kind);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower;
    }();
    const char* const n = tag.c_str();
    outcome.name = Lumbra::GestureRecognizerSetup::nameOf(kind);

    GameRecognizer recognizer(kind);
    std::string error;
    if (!recognizer.load(file, error)) {
        std::fprintf(stderr, "bench_gestures: %s\n", error.c_str());
        return false;
    }
    std::printf("\n== %s ==\n", outcome.name.c_str());
    std::printf("gestures_%s_training_examples: %zu examples\n", n, recognizer.exampleCount());

    const std::vector<GestureGen::Spell>& spells = GestureGen::spells();
    std::map<std::pair<std::string, std::string>, int> confusions;
    std::vector<double> trueScores;
    std::vector<double> margins;
    // The smallest lead of each spell over each runner-up: where confusions would start.
    std::map<std::pair<std::string, std::string>, double> closest;
    std::vector<double> eventCounts;
    std::vector<double> times;
    int correctTotal = 0;
    int total = 0;
    for (std::size_t i = 0; i < spells.size(); ++i) {
        int correct = 0;
        for (const GestureGen::Stroke& stroke : strokes[i]) {
            // The timed span includes turning the pixels into a gesture and copying out the
            // result, not only the search.
            const auto start = std::chrono::steady_clock::now();
            const GameRecognizer::Result result = recognizer.recognize(stroke);
            times.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
            // Taken even when the wrong spell won, because a minimum score is compared with the
            // best score whichever gesture holds it.
            trueScores.push_back(result.score);
            eventCounts.push_back(static_cast<double>(stroke.size()));
            if (result.name == spells[i].name) {
                ++correct;
                margins.push_back(result.margin);
                const std::pair<std::string, std::string> pair(spells[i].name, result.runnerUp);
                const auto found = closest.find(pair);
                if (found == closest.end() || result.margin < found->second)
                    closest[pair] = result.margin;
            } else {
                ++confusions[{spells[i].name, result.name.empty() ? "nothing" : result.name}];
            }
        }
        correctTotal += correct;
        total += static_cast<int>(strokes[i].size());
        std::printf("gestures_%s_top1_accuracy_%s: %.1f %%\n", n, spells[i].name,
                    100.0 * correct / static_cast<double>(strokes[i].size()));
    }
    outcome.accuracy = 100.0 * correctTotal / total;
    outcome.misrecognized = total - correctTotal;
    outcome.leadMin = percentile(margins, 0);
    outcome.recognizeMicroseconds = percentile(times, 50);
    std::printf("gestures_%s_test_strokes: %d strokes\n", n, total);
    std::printf("gestures_%s_top1_accuracy: %.2f %%\n", n, outcome.accuracy);
    std::printf("gestures_%s_misrecognized: %d strokes\n", n, outcome.misrecognized);
    std::vector<std::pair<int, std::pair<std::string, std::string>>> ranked;
    for (const auto& c : confusions)
        ranked.push_back({c.second, c.first});
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; k < ranked.size() && k < 10; ++k)
        std::printf("gestures_%s_confusion_%s_as_%s: %d strokes\n", n,
                    ranked[k].second.first.c_str(), ranked[k].second.second.c_str(),
                    ranked[k].first);
    std::vector<std::pair<double, std::pair<std::string, std::string>>> near;
    for (const auto& c : closest)
        near.push_back({c.second, c.first});
    std::sort(near.begin(), near.end());
    for (std::size_t k = 0; k < near.size() && k < 3; ++k)
        std::printf("gestures_%s_closest_%s_over_%s: %.3f points\n", n,
                    near[k].second.first.c_str(), near[k].second.second.c_str(), near[k].first);
    std::printf("gestures_%s_lead_over_runner_up_min: %.3f points\n", n, outcome.leadMin);
    std::printf("gestures_%s_lead_over_runner_up_median: %.3f points\n", n,
                percentile(margins, 50));
    std::printf("gestures_%s_events_per_stroke_median: %.0f events\n", n,
                percentile(eventCounts, 50));
    std::printf("gestures_%s_recognize_median: %.1f us\n", n, outcome.recognizeMicroseconds);

    // A scribble has no right answer, so its name is ignored: what matters is how high a doodle
    // can score.
    std::vector<double> scribbleScores;
    for (const GestureGen::Stroke& stroke : scribbles)
        scribbleScores.push_back(recognizer.recognize(stroke).score);
    std::printf("gestures_%s_true_best_score_min: %.3f points\n", n, percentile(trueScores, 0));
    std::printf("gestures_%s_true_best_score_p1: %.3f points\n", n, percentile(trueScores, 1));
    std::printf("gestures_%s_true_best_score_median: %.3f points\n", n, percentile(trueScores, 50));
    std::printf("gestures_%s_scribble_best_score_median: %.3f points\n", n,
                percentile(scribbleScores, 50));
    std::printf("gestures_%s_scribble_best_score_p99: %.3f points\n", n,
                percentile(scribbleScores, 99));
    std::printf("gestures_%s_scribble_best_score_max: %.3f points\n", n,
                percentile(scribbleScores, 100));

    // The recommendation keeps at most one real spell in a thousand from being rejected and takes
    // the highest such candidate, less one step for hands that differ more from the training one.
    const std::vector<double> candidates = candidateThresholds(kind);
    // previous is the highest candidate that passed so far, recommended the one before it. For
    // ONE_DOLLAR, if 0.5, 0.6 and 0.65 pass and 0.7 fails, previous ends at 0.65 and recommended
    // at 0.6. If only the first passes, or none does, both remain the first.
    double recommended = candidates.front();
    double previous = candidates.front();
    // Strictly below: a score equal to the threshold is kept.
    const auto rejectedAt = [&](double threshold) {
        return static_cast<long>(std::count_if(scribbleScores.begin(), scribbleScores.end(),
                                               [&](double s) { return s < threshold; }));
    };
    const auto lostAt = [&](double threshold) {
        return static_cast<long>(std::count_if(trueScores.begin(), trueScores.end(),
                                               [&](double s) { return s < threshold; }));
    };
    for (const double threshold : candidates) {
        const long lost = lostAt(threshold);
        std::printf("gestures_%s_min_score_%g_scribbles_rejected: %ld scribbles\n", n, threshold,
                    rejectedAt(threshold));
        std::printf("gestures_%s_min_score_%g_gestures_lost: %ld strokes\n", n, threshold, lost);
        // Whole-number form of lost / size <= 1/1000: with 2000 strokes two may be lost, with 999
        // none. lost cannot shrink as the threshold rises, so the passing candidates form an
        // unbroken run from the start.
        if (lost * 1000 <= static_cast<long>(trueScores.size())) {
            recommended = previous;
            previous = threshold;
        }
    }
    outcome.recommended = recommended;
    outcome.scribblesRejected = rejectedAt(recommended);
    outcome.gesturesLost = lostAt(recommended);
    std::printf("gestures_%s_recommended_min_score: %g points\n", n, recommended);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string file = argc > 1 ? argv[1] : TARVOK_GESTURE_FILE;
    // An argument that strtoull cannot read as a number gives seed 0.
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 8675309ull;

    // Fresh strokes by another hand, never seen in training, and doodles that are no spell; every
    // algorithm sees the same ones.
    const std::vector<std::vector<GestureGen::Stroke>> strokes =
        GestureGen::drawSpells(GestureGen::otherHand(), seed, strokesPerSpell);
    // The XOR starts this generator from another value than the one drawSpells() receives, while
    // both still follow from the single seed argument.
    GestureGen::Random rng(seed ^ 0x5c81bb1e5ull);
    // k % 3 cycles through the kinds of scribble(): of 1000, 334 are random walks, 333 zigzags and
    // 333 curves.
    std::vector<GestureGen::Stroke> scribbles;
    for (int k = 0; k < scribbleCount; ++k)
        scribbles.push_back(scribble(k % 3, rng));

    std::vector<Outcome> outcomes;
    for (Strova::Recognizer::ALGORITHM kind : Lumbra::GestureRecognizerSetup::algorithms()) {
        Outcome outcome;
        if (!measure(kind, file, strokes, scribbles, outcome))
            return 1;
        outcomes.push_back(outcome);
    }

    std::printf("\n== side by side (%d scribbles) ==\n", scribbleCount);
    std::printf("%-11s %8s %7s %10s %12s %10s %6s %9s\n", "algorithm", "top1", "missed", "lead min",
                "min score", "rejected", "lost", "us");
    for (const Outcome& o : outcomes)
        std::printf("%-11s %7.2f%% %7d %10.3f %12g %10ld %6ld %9.1f\n", o.name.c_str(), o.accuracy,
                    o.misrecognized, o.leadMin, o.recommended, o.scribblesRejected, o.gesturesLost,
                    o.recognizeMicroseconds);
    return 0;
}
