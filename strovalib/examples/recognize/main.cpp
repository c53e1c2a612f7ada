// Trains a recognizer with three gestures drawn as point lists and recognizes a
// freshly drawn circle. Prints "recognized: <name> <score>"; exits 0 only when
// the circle wins.
#include <Strova/Gesture.h>
#include <Strova/GestureExample.h>
#include <Strova/NBestList.h>
#include <Strova/Point2D.h>
#include <Strova/Recognizer.h>
#include <Strova/Score.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

typedef Strova::GestureExample<Strova::Point2D> Example;
typedef std::vector<Strova::Point2D> Points;

const double pi = 3.14159265358979323846;

// Gestures keep pointers to their examples and never free them, so the
// examples live here for the whole program.
std::vector<std::unique_ptr<Example>> examples;

Example* example(const Points& points)
{
    examples.emplace_back(new Example());
    for (const Strova::Point2D& p : points)
        examples.back()->addPoint(p);
    return examples.back().get();
}

// A hand's small, uneven error across the stroke; phase makes each drawing differ.
double jitter(int i, double amount, double phase)
{
    return amount * std::sin(1.7 * i + phase);
}

// A stroke to the right, tilted by tilt radians.
Points line(double x, double y, double length, double tilt, double wobble)
{
    Points p;
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        const double t = length * i / (n - 1);
        p.emplace_back(x + t * std::cos(tilt) + jitter(i, wobble, 0.3),
                       y + t * std::sin(tilt) + jitter(i, wobble, 1.1));
    }
    return p;
}

// Down to the tip and up again, y growing downwards as on a screen.
Points vee(double x, double y, double size, double spread, double wobble)
{
    Points p;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        p.emplace_back(x + spread * size * t + jitter(i, wobble, 0.5),
                       y + size * t + jitter(i, wobble, 2.0));
    }
    for (int i = 1; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        p.emplace_back(x + spread * size * (1 + t) + jitter(i, wobble, 1.3),
                       y + size * (1 - t) + jitter(i, wobble, 0.2));
    }
    return p;
}

// Once round, starting at the angle start (radians).
Points circle(double cx, double cy, double radius, double start, double wobble)
{
    Points p;
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
        const double a = start + 2 * pi * i / n;
        const double r = radius + jitter(i, wobble, start);
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

} // namespace

int main()
{
    Strova::Gesture right("line right");
    right.addExample(example(line(10, 50, 120, 0.00, 1.0)));
    right.addExample(example(line(40, 20, 90, 0.05, 1.5)));
    right.addExample(example(line(0, 0, 150, -0.04, 2.0)));

    Strova::Gesture v("V");
    v.addExample(example(vee(20, 20, 80, 0.50, 1.0)));
    v.addExample(example(vee(0, 10, 60, 0.45, 1.5)));
    v.addExample(example(vee(50, 40, 100, 0.55, 2.0)));

    Strova::Gesture round("circle");
    round.addExample(example(circle(100, 100, 50, 0.0, 1.0)));
    round.addExample(example(circle(60, 80, 35, 0.2, 1.5)));
    round.addExample(example(circle(200, 150, 70, -0.15, 2.0)));

    // Procrustes resamples and normalizes by itself: no preprocessor chains.
    Strova::Recognizer recognizer;
    recognizer.setAlgorithm(Strova::Recognizer::PROCRUSTES);
    recognizer.train(&right);
    recognizer.train(&v);
    recognizer.train(&round);
    recognizer.prepareForRecognition();

    Strova::Gesture input("input");
    input.addExample(example(circle(300, 40, 28, 0.3, 2.5)));
    // The list is the caller's to free.
    std::unique_ptr<Strova::NBestList> best(recognizer.recognize(&input));
    if (!best || best->getNumberOfScores() == 0) {
        std::fprintf(stderr, "recognize: nothing recognized\n");
        return 1;
    }
    const Strova::Score first = best->getFirst();
    std::printf("recognized: %s %.2f\n", first.getGesture()->getName().c_str(), first.getScore());
    return first.getGesture() == &round ? 0 : 1;
}
