/*
 * Matches a drawing against trained examples by turning it about its centroid and searching for
 * the angle with the smallest mean point distance. pack() flattens the training data into
 * coordinate arrays; recognize() loads the candidate, selects examples with the same stroke count,
 * searches them in groups of four and folds the distances into one score per gesture. The search
 * normally follows a precomputed tree of angles; an empty tree selects the plain loop. Points
 * changed after packing are not seen until the next pack(), which train() triggers by clearing the
 * packed flag.
 */
#include <Strova/OneDollarAlgorithm.h>

#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/ToolKit.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

// SSE2 is part of every x86-64 processor; MSVC does not announce it with __SSE2__.
#if defined(__SSE2__) || defined(_M_X64)
#define STROVA_SSE2 1
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
// The kernel is enabled for AVX through a function attribute, so the rest of the code still runs
// on processors without it.
#define STROVA_AVX_KERNEL 1
#endif

namespace Strova {

namespace {

// acos(0) is pi / 2, so this is pi / 180.
const double degreesToRadians = 2.0 * std::acos(0.0) / 180.0;

// The search over +-45 degrees to 2 degrees is 9 levels deep; anything far
// deeper comes from parameters the tree is not worth building for.
const int maxSearchDepth = 16;

// Both vector kernels are written out for exactly four lanes, so this value cannot change without
// them.
const int lanes = 4;

struct LanePoints {
    const double* x;
    const double* y;
};

// Sums of the distances of the first `common` points for four lanes, each in
// point order. The operations are those of OneDollarAlgorithm::meanDistance;
// no fused multiply-add is enabled here, so every lane's sum is bit for bit the
// one of the plain loop.
void laneSums(const double* ax, const double* ay, std::size_t common, double cx, double cy,
              const LanePoints* lane, const double* cosines, const double* sines, double* sum)
{
    // Marks how far the vector loop got. With SSE2 it ends at common and the plain loop below adds
    // nothing; without SSE2 it stays 0 and the plain loop does all the work.
    std::size_t i = 0;
#if defined(STROVA_SSE2)
    // _mm_set_pd takes the high element first, so lane 0 lies in the low half and the stores at
    // the end put the sums back in lane order.
    const __m128d cos01 = _mm_set_pd(cosines[1], cosines[0]);
    const __m128d sin01 = _mm_set_pd(sines[1], sines[0]);
    const __m128d cos23 = _mm_set_pd(cosines[3], cosines[2]);
    const __m128d sin23 = _mm_set_pd(sines[3], sines[2]);
    const __m128d centreX = _mm_set1_pd(cx);
    const __m128d centreY = _mm_set1_pd(cy);
    __m128d sum01 = _mm_setzero_pd();
    __m128d sum23 = _mm_setzero_pd();
    for (; i < common; ++i) {
        const __m128d px = _mm_set1_pd(ax[i]);
        const __m128d py = _mm_set1_pd(ay[i]);
        // Rotation of a point already relative to the centroid, x * cos - y * sin, followed by the
        // shift back to the centroid.
        const __m128d rx01 =
            _mm_add_pd(_mm_sub_pd(_mm_mul_pd(px, cos01), _mm_mul_pd(py, sin01)), centreX);
        const __m128d ry01 =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(px, sin01), _mm_mul_pd(py, cos01)), centreY);
        const __m128d rx23 =
            _mm_add_pd(_mm_sub_pd(_mm_mul_pd(px, cos23), _mm_mul_pd(py, sin23)), centreX);
        const __m128d ry23 =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(px, sin23), _mm_mul_pd(py, cos23)), centreY);
        const __m128d dx01 = _mm_sub_pd(_mm_set_pd(lane[1].x[i], lane[0].x[i]), rx01);
        const __m128d dy01 = _mm_sub_pd(_mm_set_pd(lane[1].y[i], lane[0].y[i]), ry01);
        const __m128d dx23 = _mm_sub_pd(_mm_set_pd(lane[3].x[i], lane[2].x[i]), rx23);
        const __m128d dy23 = _mm_sub_pd(_mm_set_pd(lane[3].y[i], lane[2].y[i]), ry23);
        sum01 = _mm_add_pd(sum01,
                           _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx01, dx01), _mm_mul_pd(dy01, dy01))));
        sum23 = _mm_add_pd(sum23,
                           _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx23, dx23), _mm_mul_pd(dy23, dy23))));
    }
    _mm_storeu_pd(sum, sum01);
    _mm_storeu_pd(sum + 2, sum23);
#else
    for (int k = 0; k < 4; ++k)
        sum[k] = 0.0;
#endif
    for (int k = 0; k < 4; ++k) {
        for (std::size_t j = i; j < common; ++j) {
            const double rx = ax[j] * cosines[k] - ay[j] * sines[k] + cx;
            const double ry = ax[j] * sines[k] + ay[j] * cosines[k] + cy;
            const double dx = lane[k].x[j] - rx;
            const double dy = lane[k].y[j] - ry;
            sum[k] += std::sqrt(dx * dx + dy * dy);
        }
    }
}

#if defined(STROVA_AVX_KERNEL)
// The same with the four lanes in one register: square roots cost as much per
// register as per element on current processors, so this halves their cost.
__attribute__((target("avx"))) void laneSumsAvx(const double* ax, const double* ay,
                                                std::size_t common, double cx, double cy,
                                                const LanePoints* lane, const double* cosines,
                                                const double* sines, double* sum)
{
    const __m256d cosine = _mm256_loadu_pd(cosines);
    const __m256d sine = _mm256_loadu_pd(sines);
    const __m256d centreX = _mm256_set1_pd(cx);
    const __m256d centreY = _mm256_set1_pd(cy);
    const double* x0 = lane[0].x;
    const double* x1 = lane[1].x;
    const double* x2 = lane[2].x;
    const double* x3 = lane[3].x;
    const double* y0 = lane[0].y;
    const double* y1 = lane[1].y;
    const double* y2 = lane[2].y;
    const double* y3 = lane[3].y;
    __m256d total = _mm256_setzero_pd();
    for (std::size_t i = 0; i < common; ++i) {
        const __m256d px = _mm256_broadcast_sd(ax + i);
        const __m256d py = _mm256_broadcast_sd(ay + i);
        const __m256d rx = _mm256_add_pd(
            _mm256_sub_pd(_mm256_mul_pd(px, cosine), _mm256_mul_pd(py, sine)), centreX);
        const __m256d ry = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(px, sine), _mm256_mul_pd(py, cosine)), centreY);
        // Arguments run from the highest lane to the lowest, which matches the lane order of the
        // loaded cosines and sines.
        const __m256d dx = _mm256_sub_pd(_mm256_set_pd(x3[i], x2[i], x1[i], x0[i]), rx);
        const __m256d dy = _mm256_sub_pd(_mm256_set_pd(y3[i], y2[i], y1[i], y0[i]), ry);
        total = _mm256_add_pd(
            total, _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy))));
    }
    _mm256_storeu_pd(sum, total);
}

bool avxAvailable()
{
    // Fills in the processor data that the next call reads.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
#endif

void sumLanes(const double* ax, const double* ay, std::size_t common, double cx, double cy,
              const LanePoints* lane, const double* cosines, const double* sines, double* sum)
{
#if defined(STROVA_AVX_KERNEL)
    // Checked on the first call only; later calls reuse the answer.
    static const bool avx = avxAvailable();
    if (avx) {
        laneSumsAvx(ax, ay, common, cx, cy, lane, cosines, sines, sum);
        return;
    }
#endif
    laneSums(ax, ay, common, cx, cy, lane, cosines, sines, sum);
}

} // namespace

// phi is about 0.618, the golden section ratio. halfDiagonal is about 176.78, the mean distance at
// which a score falls to 0.
OneDollarAlgorithm::OneDollarAlgorithm()
    : phi(0.5 * (std::sqrt(5.0) - 1.0)), angleRange(45.0), anglePrecision(2.0),
      halfDiagonal(0.5 * std::sqrt(125000.0)), packed(false), searchTree(nullptr), centroidX(0.0),
      centroidY(0.0)
{}

// Memberwise copying is enough: packed examples refer to their coordinates by offset rather than
// by pointer, and the search tree is a static that outlives every instance.
OneDollarAlgorithm::OneDollarAlgorithm(const OneDollarAlgorithm& other) = default;

OneDollarAlgorithm& OneDollarAlgorithm::operator=(const OneDollarAlgorithm& other) = default;

OneDollarAlgorithm::~OneDollarAlgorithm() = default;

// Only marks the arrays as stale, so training many gestures in a row costs a single pack.
void OneDollarAlgorithm::train(Gesture* gesture)
{
    Algorithm::train(gesture);
    packed = false;
}

void OneDollarAlgorithm::prepareForRecognition()
{
    pack();
}

void OneDollarAlgorithm::pack()
{
    // The first pack in the process builds the tree and all instances share it. It therefore has
    // to fit every instance, which holds as long as they keep the same phi, range and precision.
    if (!searchTree) {
        static const SearchTree standard = buildSearchTree(phi, angleRange, anglePrecision);
        searchTree = &standard;
    }
    gestures.clear();
    examples.clear();
    templateX.clear();
    templateY.clear();
    // Counting first lets each array be allocated once.
    std::size_t exampleTotal = 0;
    std::size_t pointTotal = 0;
    for (const Gesture* gesture : trainedGestures) {
        exampleTotal += static_cast<std::size_t>(gesture->getExampleCount());
        for (const Example* example : *gesture)
            pointTotal += static_cast<std::size_t>(example->getNumberOfPoints());
    }
    gestures.reserve(trainedGestures.size());
    examples.reserve(exampleTotal);
    templateX.reserve(pointTotal);
    templateY.reserve(pointTotal);
    for (Gesture* gesture : trainedGestures) {
        // The current size of the example array is the index of this gesture's first example:
        // gestures with 2 and 3 examples start at 0 and 2.
        gestures.push_back(PackedGesture{gesture, examples.size(),
                                         static_cast<std::size_t>(gesture->getExampleCount())});
        for (Example* example : *gesture) {
            // The offset is taken before the points are appended. An example without points gets
            // count 0 and adds no coordinates.
            examples.push_back(PackedExample{
                example, templateX.size(), static_cast<std::size_t>(example->getNumberOfPoints())});
            if (const Example::PointList* points = example->getPoints()) {
                for (const Point2D& p : *points) {
                    templateX.push_back(p.X());
                    templateY.push_back(p.Y());
                }
            }
        }
    }
    // Enough for the case that every example is selected, so recognition need not grow these
    // buffers.
    selected.reserve(exampleTotal);
    distances.reserve(exampleTotal);
    packed = true;
}

// The angles tried by a golden section search depend only on how its comparisons turn out, not on
// the distances themselves. Every possible path can thus be laid out beforehand, with its sines
// and cosines, and reused for all templates.
OneDollarAlgorithm::SearchTree OneDollarAlgorithm::buildSearchTree(double phi, double angleRange,
                                                                   double anglePrecision)
{
    SearchTree tree;
    const double a = -angleRange * degreesToRadians;
    const double b = angleRange * degreesToRadians;
    // For a range of 45 degrees the first two angles are about -10.62 and +10.62 degrees.
    const double x1 = phi * a + (1.0 - phi) * b;
    const double x2 = (1.0 - phi) * a + phi * b;
    tree.rootCosines[0] = std::cos(x1);
    tree.rootSines[0] = std::sin(x1);
    tree.rootCosines[1] = std::cos(x2);
    tree.rootSines[1] = std::sin(x2);
    // A tree that would get too deep is emptied, which recognize() takes as the sign to use
    // searchBestAngle().
    if (addSearchNode(tree, phi, anglePrecision * degreesToRadians, a, b, x1, x2, 0.0, 0) < 0)
        tree.nodes.clear();
    return tree;
}

// Adds the node for one interval and, recursively, its two successors; returns its index, or -1
// when the depth limit is passed. A node stores the one angle that is new on entering it. The root
// has no such angle and gets 0, which the search does not read. At 45 and 2 degrees the width
// shrinks from 90 to about 1.92 in eight steps, giving 511 nodes.
int OneDollarAlgorithm::addSearchNode(SearchTree& tree, double phi, double precision, double a,
                                      double b, double x1, double x2, double entered, int depth)
{
    if (depth > maxSearchDepth)
        return -1;
    const int index = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back(SearchNode{-1, -1, std::cos(entered), std::sin(entered)});
    if (std::fabs(b - a) > precision) {
        // The two branches of one step of the search, as in searchBestAngle().
        const double lessB = x2;
        // Since phi * phi equals 1 - phi, the old inner point is already in place for the narrower
        // interval. Going left from -45 .. 45 gives -45 .. 10.62, where -10.62 becomes the upper
        // point and only -23.75 is new.
        const double lessX2 = x1;
        const double lessX1 = phi * a + (1.0 - phi) * lessB;
        const int less =
            addSearchNode(tree, phi, precision, a, lessB, lessX1, lessX2, lessX1, depth + 1);
        const double otherA = x1;
        const double otherX1 = x2;
        const double otherX2 = (1.0 - phi) * otherA + phi * b;
        const int otherwise =
            addSearchNode(tree, phi, precision, otherA, b, otherX1, otherX2, otherX2, depth + 1);
        if (less < 0 || otherwise < 0)
            return -1;
        // Accessed by index, because the recursive calls may have reallocated the node vector.
        tree.nodes[static_cast<std::size_t>(index)].less = less;
        tree.nodes[static_cast<std::size_t>(index)].otherwise = otherwise;
    }
    return index;
}

// Must run before any of the distance functions below, which read this state. Storing the points
// relative to the centroid makes each rotation a plain product, with the centroid added back
// afterwards.
void OneDollarAlgorithm::setCandidate(const Example& candidate)
{
    const Point2D c = ToolKit::centroid(candidate);
    centroidX = c.X();
    centroidY = c.Y();
    candidateX.clear();
    candidateY.clear();
    if (const Example::PointList* points = candidate.getPoints()) {
        for (const Point2D& p : *points) {
            candidateX.push_back(p.X() - centroidX);
            candidateY.push_back(p.Y() - centroidY);
        }
    }
}

double OneDollarAlgorithm::meanDistance(const TemplatePoints& points, double cosine,
                                        double sine) const
{
    // Points are paired by index up to the shorter list. An empty list against a filled one gives
    // infinity, so it cannot win.
    const std::size_t n = candidateX.size() < points.count ? candidateX.size() : points.count;
    if (n == 0)
        return candidateX.size() == points.count ? 0.0 : std::numeric_limits<double>::infinity();
    const double* ax = candidateX.data();
    const double* ay = candidateY.data();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Same operations, in the same order, as turning the candidate with
        // ToolKit::rotateBy and measuring with ToolKit::distance.
        const double rx = ax[i] * cosine - ay[i] * sine + centroidX;
        const double ry = ax[i] * sine + ay[i] * cosine + centroidY;
        const double dx = points.x[i] - rx;
        const double dy = points.y[i] - ry;
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum / static_cast<double>(n);
}

// Four mean distances at once; each equals meanDistance() of its lane.
void OneDollarAlgorithm::meanDistances(const TemplatePoints* lane, const double* cosines,
                                       const double* sines, double* out) const
{
    const std::size_t nc = candidateX.size();
    std::size_t n[lanes];
    std::size_t common = nc;
    LanePoints points[lanes];
    // The shared part runs up to the shortest lane. With 64 candidate points and templates of 64,
    // 64, 60 and 64, the kernel handles 60 and the other three lanes finish their last 4 below.
    for (int k = 0; k < lanes; ++k) {
        n[k] = nc < lane[k].count ? nc : lane[k].count;
        if (n[k] < common)
            common = n[k];
        points[k] = LanePoints{lane[k].x, lane[k].y};
    }
    const double* ax = candidateX.data();
    const double* ay = candidateY.data();
    double sum[lanes];
    sumLanes(ax, ay, common, centroidX, centroidY, points, cosines, sines, sum);
    // Lanes longer than the shortest go on alone, still in point order.
    for (int k = 0; k < lanes; ++k) {
        for (std::size_t j = common; j < n[k]; ++j) {
            const double rx = ax[j] * cosines[k] - ay[j] * sines[k] + centroidX;
            const double ry = ax[j] * sines[k] + ay[j] * cosines[k] + centroidY;
            const double dx = lane[k].x[j] - rx;
            const double dy = lane[k].y[j] - ry;
            sum[k] += std::sqrt(dx * dx + dy * dy);
        }
        if (n[k] == 0)
            out[k] = nc == lane[k].count ? 0.0 : std::numeric_limits<double>::infinity();
        else
            out[k] = sum[k] / static_cast<double>(n[k]);
    }
}

// Golden section search for the smallest distance between a and b, in radians. It assumes a single
// dip in the range; with several it may settle in a local one.
double OneDollarAlgorithm::searchBestAngle(const TemplatePoints& points, double a, double b,
                                           double precision) const
{
    double x1 = phi * a + (1.0 - phi) * b;
    double f1 = meanDistance(points, std::cos(x1), std::sin(x1));
    double x2 = (1.0 - phi) * a + phi * b;
    double f2 = meanDistance(points, std::cos(x2), std::sin(x2));
    // On every pass a, x1, x2, b stay in ascending order and f1, f2 belong to x1, x2. One inner
    // point carries over, so each step costs one new distance.
    while (std::fabs(b - a) > precision) {
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = phi * a + (1.0 - phi) * b;
            f1 = meanDistance(points, std::cos(x1), std::sin(x1));
        } else {
            // Ties go this way too; the tree walk has to decide them alike to give the same
            // result.
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = (1.0 - phi) * a + phi * b;
            f2 = meanDistance(points, std::cos(x2), std::sin(x2));
        }
    }
    return f1 < f2 ? f1 : f2;
}

// The search of searchBestAngle() over the configured range for up to four
// templates side by side, walking the precomputed tree.
void OneDollarAlgorithm::searchBestAngles(const TemplatePoints* given, int laneCount,
                                          double* out) const
{
    // Unused lanes repeat the first template, so the kernel has valid points to read; their
    // results are not written out.
    TemplatePoints lane[lanes];
    for (int k = 0; k < lanes; ++k)
        lane[k] = given[k < laneCount ? k : 0];
    double f1[lanes];
    double f2[lanes];
    double f[lanes];
    double cosines[lanes];
    double sines[lanes];
    int node[lanes];
    const std::vector<SearchNode>& tree = searchTree->nodes;
    // Both root angles are measured before the first comparison, as in the plain search.
    for (int k = 0; k < lanes; ++k) {
        cosines[k] = searchTree->rootCosines[0];
        sines[k] = searchTree->rootSines[0];
        node[k] = 0;
    }
    meanDistances(lane, cosines, sines, f1);
    for (int k = 0; k < lanes; ++k) {
        cosines[k] = searchTree->rootCosines[1];
        sines[k] = searchTree->rootSines[1];
    }
    meanDistances(lane, cosines, sines, f2);

    bool less[lanes];
    bool moved[lanes];
    for (;;) {
        bool active = false;
        for (int k = 0; k < lanes; ++k) {
            const SearchNode& current = tree[static_cast<std::size_t>(node[k])];
            // A node without successors is a leaf, meaning the interval is narrow enough. The loop
            // ends when all lanes have reached one.
            moved[k] = current.less >= 0;
            if (!moved[k]) {
                // Finished lanes ride along; their result is not used.
                cosines[k] = 1.0;
                sines[k] = 0.0;
                continue;
            }
            active = true;
            // Lanes compare their own distances and may turn to different angles in the same
            // round.
            less[k] = f1[k] < f2[k];
            node[k] = less[k] ? current.less : current.otherwise;
            cosines[k] = tree[static_cast<std::size_t>(node[k])].cosine;
            sines[k] = tree[static_cast<std::size_t>(node[k])].sine;
        }
        if (!active)
            break;
        meanDistances(lane, cosines, sines, f);
        for (int k = 0; k < lanes; ++k) {
            if (!moved[k])
                continue;
            // The distance at the surviving inner point moves to its new place and the fresh one
            // fills the gap, just as f1 and f2 are exchanged in searchBestAngle().
            if (less[k]) {
                f2[k] = f1[k];
                f1[k] = f[k];
            } else {
                f1[k] = f2[k];
                f2[k] = f[k];
            }
        }
    }
    for (int k = 0; k < laneCount; ++k)
        out[k] = f1[k] < f2[k] ? f1[k] : f2[k];
}

// Angles and precision are in radians. The range is the caller's, so the prepared tree does not
// apply and the plain search is used. The stored candidate is overwritten, but no packing is
// needed.
double OneDollarAlgorithm::distanceAtBestAngle(const Example& candidate,
                                               const Example& templateExample, double a, double b,
                                               double precision)
{
    std::vector<double> x;
    std::vector<double> y;
    if (const Example::PointList* points = templateExample.getPoints()) {
        for (const Point2D& p : *points) {
            x.push_back(p.X());
            y.push_back(p.Y());
        }
    }
    setCandidate(candidate);
    return searchBestAngle(TemplatePoints{x.data(), y.data(), x.size()}, a, b, precision);
}

// Works directly on the given examples and leaves the stored candidate alone.
double OneDollarAlgorithm::distanceAtAngle(const Example& candidate, const Example& templateExample,
                                           double angle)
{
    const Example::PointList rotated = ToolKit::rotateBy(candidate, angle);
    static const Example::PointList none;
    return ToolKit::meanDistanceBetween(
        rotated, templateExample.getPoints() ? *templateExample.getPoints() : none);
}

// The list is newly allocated on every path, including the empty results, and the caller has to
// delete it.
NBestList* OneDollarAlgorithm::recognize(Gesture* gesture)
{
    NBestList* list = new NBestList(5, NBestList::DESCENDING);
    if (!gesture || gesture->getExampleCount() == 0)
        return list;
    const Example* candidate = *gesture->begin();
    if (candidate->getNumberOfPoints() == 0)
        return list;
    // Covers both a missing preparation and gestures trained since the last one.
    if (!packed)
        pack();
    setCandidate(*candidate);

    // Distances of every example of the gestures with the input's stroke count.
    const int strokes = gesture->getNumberOfStrokes();
    // Holds indexes into the packed examples, gesture by gesture. The scoring loop below repeats
    // the same filter in the same order, which is how it finds its distances again.
    selected.clear();
    for (const PackedGesture& g : gestures)
        if (g.gesture->getNumberOfStrokes() == strokes)
            for (std::size_t k = 0; k < g.exampleCount; ++k)
                selected.push_back(g.firstExample + k);
    distances.resize(selected.size());
    const double a = -angleRange * degreesToRadians;
    const double b = angleRange * degreesToRadians;
    const double precision = anglePrecision * degreesToRadians;
    // Ten selected examples are searched as groups of 4, 4 and 2.
    for (std::size_t first = 0; first < selected.size(); first += lanes) {
        const int count = selected.size() - first < static_cast<std::size_t>(lanes)
            ? static_cast<int>(selected.size() - first)
            : lanes;
        TemplatePoints group[lanes];
        for (int k = 0; k < count; ++k) {
            const PackedExample& e = examples[selected[first + static_cast<std::size_t>(k)]];
            group[k] =
                TemplatePoints{templateX.data() + e.offset, templateY.data() + e.offset, e.count};
        }
        if (searchTree->nodes.empty()) {
            for (int k = 0; k < count; ++k)
                distances[first + static_cast<std::size_t>(k)] =
                    searchBestAngle(group[k], a, b, precision);
        } else {
            searchBestAngles(group, count, &distances[first]);
        }
    }

    std::size_t next = 0;
    for (const PackedGesture& g : gestures) {
        if (g.gesture->getNumberOfStrokes() != strokes)
            continue;
        // Start of this gesture's run in the distances; next moves on even for a gesture without
        // examples, whose run is empty.
        const std::size_t begin = next;
        next += g.exampleCount;
        if (g.exampleCount == 0)
            continue;
        // Examples that are alternative orders or directions of one drawing
        // count only through the best of them.
        const bool bestExampleOnly = ToolKit::getScoreHint(*g.gesture) == ToolKit::BEST_EXAMPLE;
        double best = DBL_MAX;
        Example* bestExample = nullptr;
        double total = 0.0;
        for (std::size_t k = 0; k < g.exampleCount; ++k) {
            const double d = distances[begin + k];
            // The nearest example is recorded in averaging mode as well. An infinite distance
            // never passes this test, so a gesture whose examples are all empty is listed with a
            // null example.
            if (d < best) {
                best = d;
                bestExample = examples[g.firstExample + k].example;
            }
            if (!bestExampleOnly)
                total += d;
        }
        const double value = bestExampleOnly ? best : total / static_cast<double>(g.exampleCount);
        // Distance 0 scores 1, about 17.68 scores 0.9, and anything beyond halfDiagonal is
        // negative.
        list->add(g.gesture, 1.0 - value / halfDiagonal, bestExample);
    }
    return list;
}

} // namespace Strova
