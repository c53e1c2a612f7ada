/*
 * Scores a drawn gesture against trained examples by turning each into a vector of resampled
 * positions and step directions and taking the best dot product under a bounded rotation. Training
 * and the setters that alter the vectors clear the packed flag, and pack then rebuilds one flat
 * array of templates. Recognition vectorizes the first example of the input and keeps the best
 * score per gesture with the same stroke count. Vectorizing writes to resampling buffers shared by
 * the whole object, even from const methods, so calls on one object must not overlap.
 */
#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/ProcrustesAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Strova {

namespace {

const double pi = 3.14159265358979323846;

// The vectors are padded to a multiple of this, so that the sums run in whole lanes.
const std::size_t lanes = 8;

std::size_t padded(std::size_t n)
{
    // Rounds up: 32 points need 126 floats, and (126 + 7) / 8 * 8 gives 128.
    return (n + lanes - 1) / lanes * lanes;
}

// Dot products of one input with a template and with its quarter-turned copy. n is a
// multiple of lanes.
#if defined(__GNUC__)
typedef float Lane4 __attribute__((vector_size(16)));

Lane4 load(const float* p)
{
    Lane4 v;
    // Copying through memcpy puts no alignment demand on p, which a plain vector of floats may not
    // meet.
    std::memcpy(&v, p, sizeof v);
    return v;
}

void dotAndCross(const float* u, const float* t, const float* q, std::size_t n, float& dot,
                 float& cross)
{
    // Two sums of four lanes each take eight floats per pass. Adding in this order can round
    // differently from the scalar version below.
    Lane4 d0 = {}, d1 = {}, c0 = {}, c1 = {};
    for (std::size_t i = 0; i < n; i += lanes) {
        const Lane4 u0 = load(u + i);
        const Lane4 u1 = load(u + i + 4);
        d0 += u0 * load(t + i);
        d1 += u1 * load(t + i + 4);
        c0 += u0 * load(q + i);
        c1 += u1 * load(q + i + 4);
    }
    const Lane4 d = d0 + d1;
    const Lane4 c = c0 + c1;
    dot = (d[0] + d[1]) + (d[2] + d[3]);
    cross = (c[0] + c[1]) + (c[2] + c[3]);
}
#else
void dotAndCross(const float* u, const float* t, const float* q, std::size_t n, float& dot,
                 float& cross)
{
    float d = 0.0f;
    float c = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        d += u[i] * t[i];
        c += u[i] * q[i];
    }
    dot = d;
    cross = c;
}
#endif

} // namespace

ProcrustesAlgorithm::ProcrustesAlgorithm()
    : numberOfPoints(32), angleBound(30.0), directionWeight(0.3), boundCosine(0.0f),
      boundSine(0.0f), packed(false)
{
    // Fills in the cosine and sine, which the initializers leave at 0; for 30 degrees they become
    // about 0.866 and 0.5.
    setAngleBound(angleBound);
}

ProcrustesAlgorithm::ProcrustesAlgorithm(const ProcrustesAlgorithm& other) = default;
ProcrustesAlgorithm& ProcrustesAlgorithm::operator=(const ProcrustesAlgorithm& other) = default;
ProcrustesAlgorithm::~ProcrustesAlgorithm() = default;

void ProcrustesAlgorithm::setNumberOfPoints(int value)
{
    // At least two points are needed, since the resampling step divides by n - 1. Templates
    // already packed have the old size and must be rebuilt.
    numberOfPoints = std::max(2, value);
    packed = false;
}

// Leaves the packed templates valid, because the bound enters only when a score is computed. At
// 180 degrees the cosine is -1 and every rotation is allowed.
void ProcrustesAlgorithm::setAngleBound(double degrees)
{
    angleBound = std::min(180.0, std::max(0.0, degrees));
    boundCosine = static_cast<float>(std::cos(angleBound * pi / 180.0));
    boundSine = static_cast<float>(std::sin(angleBound * pi / 180.0));
}

void ProcrustesAlgorithm::setDirectionWeight(double value)
{
    // The weight is baked into each template vector, so a change forces a new pack. The clamp
    // keeps both square roots in vectorize real.
    directionWeight = std::min(1.0, std::max(0.0, value));
    packed = false;
}

void ProcrustesAlgorithm::train(Gesture* gesture)
{
    Algorithm::train(gesture);
    packed = false;
}

void ProcrustesAlgorithm::prepareForRecognition()
{
    pack();
}

std::size_t ProcrustesAlgorithm::vectorSize() const
{
    // Positions (2n) and directions (2n - 2).
    return padded(4 * static_cast<std::size_t>(numberOfPoints) - 2);
}

// Writes vectorSize() floats to out and returns false when the example has no points, no path
// length or no spread. Zeroing out first keeps the padding, and the directions of steps without
// length, from adding to any dot product.
bool ProcrustesAlgorithm::vectorize(const GestureExample<Point2D>& example, float* out) const
{
    const std::size_t size = vectorSize();
    std::fill(out, out + size, 0.0f);
    const GestureExample<Point2D>::PointList* points = example.getPoints();
    if (!points || points->empty())
        return false;
    const std::vector<Point2D>& p = *points;
    const std::size_t n = static_cast<std::size_t>(numberOfPoints);

    // Equally spaced points along the path.
    double length = 0.0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double dx = p[i].X() - p[i - 1].X();
        const double dy = p[i].Y() - p[i - 1].Y();
        length += std::sqrt(dx * dx + dy * dy);
    }
    // Written as a negated comparison so that a NaN length is turned away as well.
    if (!(length > 0.0))
        return false;
    std::vector<double>& x = resampledX;
    std::vector<double>& y = resampledY;
    x.resize(n);
    y.resize(n);
    const double step = length / static_cast<double>(n - 1);
    x[0] = p[0].X();
    y[0] = p[0].Y();
    std::size_t made = 1;
    double walked = 0.0; // along the path up to the start of the current segment
    double next = step;
    for (std::size_t i = 1; i < p.size() && made < n - 1; ++i) {
        const double dx = p[i].X() - p[i - 1].X();
        const double dy = p[i].Y() - p[i - 1].Y();
        const double segment = std::sqrt(dx * dx + dy * dy);
        // One long segment can yield several points: a single line of length 10 with n = 5 has
        // step 2.5 and gives points at 2.5, 5 and 7.5. The segment test avoids dividing by zero on
        // repeated points.
        while (made < n - 1 && walked + segment >= next && segment > 0.0) {
            const double t = (next - walked) / segment;
            x[made] = p[i - 1].X() + t * dx;
            y[made] = p[i - 1].Y() + t * dy;
            ++made;
            // Computed from the count instead of by adding step each time, so rounding errors do
            // not build up.
            next = step * static_cast<double>(made);
        }
        walked += segment;
    }
    // The end point, and any place rounding left short before it.
    for (; made < n; ++made) {
        x[made] = p.back().X();
        y[made] = p.back().Y();
    }

    // Subtracting the centroid removes where the gesture was drawn, and dividing by the norm
    // removes its size.
    double cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        cx += x[i];
        cy += y[i];
    }
    cx /= static_cast<double>(n);
    cy /= static_cast<double>(n);
    double norm = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        norm += (x[i] - cx) * (x[i] - cx) + (y[i] - cy) * (y[i] - cy);
    // Can fail even with a positive path length: with two points, a closed path resamples to the
    // same point twice.
    if (!(norm > 0.0))
        return false;

    // Each half has unit length, weighted so that the whole vector has unit length too.
    const double positionScale = std::sqrt(1.0 - directionWeight) / std::sqrt(norm);
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = static_cast<float>((x[i] - cx) * positionScale);
        out[2 * i + 1] = static_cast<float>((y[i] - cy) * positionScale);
    }
    if (directionWeight > 0.0) {
        // There are n - 1 unit directions, so their squares sum to directionWeight, and those of
        // the positions to the rest, such as 0.3 and 0.7.
        const double directionScale =
            std::sqrt(directionWeight) / std::sqrt(static_cast<double>(n - 1));
        float* d = out + 2 * n;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const double dx = x[i + 1] - x[i];
            const double dy = y[i + 1] - y[i];
            const double h = std::hypot(dx, dy);
            // A step without length (a drawing that stops and goes on) has no direction.
            if (h > 0.0) {
                d[2 * i] = static_cast<float>(dx / h * directionScale);
                d[2 * i + 1] = static_cast<float>(dy / h * directionScale);
            }
        }
    }
    return true;
}

// Lays out template k as 2 * size floats, the vector followed by its quarter turn. The index k is
// shared with exampleOf and templateUsable, and each gesture owns a consecutive run of it.
void ProcrustesAlgorithm::pack()
{
    gestures.clear();
    exampleOf.clear();
    templates.clear();
    templateUsable.clear();
    const std::size_t size = vectorSize();
    for (Gesture* gesture : trainedGestures) {
        if (!gesture)
            continue;
        PackedGesture entry{gesture, exampleOf.size(), 0};
        for (GestureExample<Point2D>* example : *gesture) {
            if (!example)
                continue;
            const std::size_t at = templates.size();
            templates.resize(at + 2 * size);
            // Taken after the resize, which may move the storage and would leave an earlier
            // pointer dangling.
            float* t = &templates[at];
            // A failed example still gets its slot, so the three arrays stay in step.
            templateUsable.push_back(vectorize(*example, t) ? 1 : 0);
            // The quarter turn (x, y) -> (y, -x) makes the dot product with it the cross sum.
            float* q = t + size;
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                q[i] = t[i + 1];
                q[i + 1] = -t[i];
            }
            exampleOf.push_back(example);
            ++entry.exampleCount;
        }
        gestures.push_back(entry);
    }
    // Sized here to match the templates, so recognize must pack before it vectorizes the input.
    inputVector.assign(size, 0.0f);
    packed = true;
}

float ProcrustesAlgorithm::matchTemplate(const float* input, std::size_t k) const
{
    const std::size_t size = vectorSize();
    const float* t = &templates[2 * size * k];
    float dot = 0.0f;
    float cross = 0.0f;
    dotAndCross(input, t, t + size, size, dot, cross);
    // Turning the input by a gives dot cos a + cross sin a, largest at a = atan2(cross, dot),
    // where it is the length of (dot, cross). Beyond the bound the nearer bound is best: the
    // curve has one peak on the circle.
    const float r = std::sqrt(dot * dot + cross * cross);
    // The best angle lies within the bound exactly when its cosine, dot / r, is at least
    // boundCosine; multiplying by r avoids a division when r is 0.
    if (dot >= r * boundCosine)
        return r;
    // The absolute value picks the bound on the side of cross. With dot 0.6, cross 0.8 and 30
    // degrees, r is 1 and 0.6 is below 0.866, so the score is 0.52 + 0.4 = 0.92.
    return dot * boundCosine + std::fabs(cross) * boundSine;
}

// Scores one pair without needing packed templates. The optional angle receives the turn of a
// towards b in radians, clamped to the bound, and stays 0 when either example cannot be
// vectorized.
double ProcrustesAlgorithm::similarity(const GestureExample<Point2D>& a,
                                       const GestureExample<Point2D>& b, double* angle) const
{
    const std::size_t size = vectorSize();
    std::vector<float> u(size), t(size), q(size);
    if (angle)
        *angle = 0.0;
    if (!vectorize(a, u.data()) || !vectorize(b, t.data()))
        return 0.0;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        q[i] = t[i + 1];
        q[i + 1] = -t[i];
    }
    float dot = 0.0f;
    float cross = 0.0f;
    dotAndCross(u.data(), t.data(), q.data(), size, dot, cross);
    double best = std::atan2(static_cast<double>(cross), static_cast<double>(dot));
    const double bound = angleBound * pi / 180.0;
    best = std::max(-bound, std::min(bound, best));
    if (angle)
        *angle = best;
    return dot * std::cos(best) + cross * std::sin(best);
}

// Returns a newly allocated list that the caller takes over, empty when the input is unusable or
// nothing matches.
NBestList* ProcrustesAlgorithm::recognize(Gesture* gesture)
{
    NBestList* list = new NBestList(5, NBestList::DESCENDING);
    if (!gesture || gesture->getExampleCount() == 0 || !*gesture->begin())
        return list;
    if (!packed)
        pack();
    if (!vectorize(**gesture->begin(), inputVector.data()))
        return list;

    const int strokes = gesture->getNumberOfStrokes();
    for (const PackedGesture& g : gestures) {
        if (g.exampleCount == 0 || g.gesture->getNumberOfStrokes() != strokes)
            continue;
        // Lies below any real score, which cannot go much under -1, so the first usable example is
        // taken. Later ties do not replace it.
        float best = -2.0f;
        GestureExample<Point2D>* bestExample = nullptr;
        for (std::size_t k = g.firstExample; k < g.firstExample + g.exampleCount; ++k) {
            if (!templateUsable[k])
                continue;
            const float s = matchTemplate(inputVector.data(), k);
            if (s > best) {
                best = s;
                bestExample = exampleOf[k];
            }
        }
        // A gesture whose examples all failed to vectorize is left out of the list.
        if (bestExample)
            list->add(g.gesture, best, bestExample);
    }
    return list;
}

} // namespace Strova
