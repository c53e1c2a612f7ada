/*
 * Compares a drawing with trained examples by the directions of their successive segments.
 * Preparation turns the trained examples into angle sequences; recognize does the same for the
 * input's first example and takes the mean angular distance to each example of the gestures with
 * the same number of strokes. A gesture is rated by its best example or by the average, and that
 * distance is mapped to a score in which 100 means no difference. Distances are computed four
 * examples at a time into members reused between calls, so one object must not run two
 * recognitions at once.
 */
#include <Strova/TavelAlgorithm.h>

#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/ToolKit.h>

#include <cfloat>
#include <cmath>
#include <cstddef>

// SSE2 is part of every x86-64 processor; MSVC does not announce it with __SSE2__.
#if defined(__SSE2__) || defined(_M_X64)
#define STROVA_SSE2 1
#include <emmintrin.h>
#endif

namespace Strova {

namespace {

const double pi = 2.0 * std::acos(0.0);
// 100 / pi, which maps a mean angular distance from 0 to pi onto 0 to 100.
const double hundredOverPi = 31.830988618379067;

// ToolKit::getAngularDelta, here so that it inlines into the loops.
inline double angularDelta(double a, double b)
{
    // Two atan2 angles can differ by up to 2 pi, so beyond half a turn the other way round is
    // shorter: 3 and -3 differ by 6, which becomes about 0.283.
    const double d = std::fabs(a - b);
    return d <= pi ? d : 2.0 * pi - d;
}

// Sums of the angular distances of the first `common` steps of four trained
// sequences against the candidate, each in step order (so each equals the
// plain loop's sum); four independent chains instead of one.
void laneSums(const double* const* lane, const double* candidate, std::size_t common, double* sum)
{
    std::size_t i = 0;
#if defined(STROVA_SSE2)
    // Clearing the sign bit of a double yields its absolute value, the vector form of fabs.
    const __m128d absolute = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d half = _mm_set1_pd(pi);
    const __m128d full = _mm_set1_pd(2.0 * pi);
    __m128d sum01 = _mm_setzero_pd();
    __m128d sum23 = _mm_setzero_pd();
    for (; i < common; ++i) {
        const __m128d c = _mm_set1_pd(candidate[i]);
        // _mm_set_pd takes the high element first, so lane 0 goes into the low half and the final
        // stores write the sums in lane order.
        const __m128d d01 = _mm_and_pd(_mm_sub_pd(_mm_set_pd(lane[1][i], lane[0][i]), c), absolute);
        const __m128d d23 = _mm_and_pd(_mm_sub_pd(_mm_set_pd(lane[3][i], lane[2][i]), c), absolute);
        const __m128d near01 = _mm_cmple_pd(d01, half);
        const __m128d near23 = _mm_cmple_pd(d23, half);
        // Choice without a branch: the comparison gives all ones or all zeros per element, so the
        // masks keep d where it is at most pi and take 2 pi - d elsewhere.
        const __m128d r01 =
            _mm_or_pd(_mm_and_pd(near01, d01), _mm_andnot_pd(near01, _mm_sub_pd(full, d01)));
        const __m128d r23 =
            _mm_or_pd(_mm_and_pd(near23, d23), _mm_andnot_pd(near23, _mm_sub_pd(full, d23)));
        sum01 = _mm_add_pd(sum01, r01);
        sum23 = _mm_add_pd(sum23, r23);
    }
    _mm_storeu_pd(sum, sum01);
    _mm_storeu_pd(sum + 2, sum23);
#else
    for (int k = 0; k < 4; ++k)
        sum[k] = 0.0;
#endif
    // With SSE2, i has already reached common and nothing is added here; without it, i is still 0
    // and this loop does all the work.
    for (int k = 0; k < 4; ++k)
        for (std::size_t j = i; j < common; ++j)
            sum[k] += angularDelta(lane[k][j], candidate[j]);
}

} // namespace

TavelAlgorithm::TavelAlgorithm() : prepared(false) {}

TavelAlgorithm::TavelAlgorithm(const TavelAlgorithm& other)
    : Algorithm(other), prepared(other.prepared)
{
    tavelGestures.reserve(other.tavelGestures.size());
    for (const TavelGesture* gesture : other.tavelGestures)
        tavelGestures.push_back(new TavelGesture(*gesture));
}

TavelAlgorithm& TavelAlgorithm::operator=(const TavelAlgorithm& other)
{
    if (this != &other) {
        // The deep copy comes first, so an exception while copying leaves this object unchanged.
        // After the swap the temporary holds the emptied list and has nothing left to delete.
        TavelAlgorithm copy(other);
        Algorithm::operator=(other);
        destroyGestures();
        prepared = copy.prepared;
        tavelGestures.swap(copy.tavelGestures);
    }
    return *this;
}

TavelAlgorithm::~TavelAlgorithm()
{
    destroyGestures();
}

void TavelAlgorithm::destroyGestures()
{
    for (TavelGesture* gesture : tavelGestures)
        delete gesture;
    tavelGestures.clear();
}

void TavelAlgorithm::prepareForRecognition()
{
    prepareTrainedExamples();
}

void TavelAlgorithm::prepareTrainedExamples()
{
    tavelGestures.reserve(tavelGestures.size() + trainedGestures.size());
    // Each wrapper computes its angles on construction, so later changes to the trained points do
    // not reach them.
    for (Gesture* gesture : trainedGestures)
        tavelGestures.push_back(new TavelGesture(gesture));
    prepared = true;
}

double TavelAlgorithm::angleDifference(const double* a, std::size_t aCount, const double* b,
                                       std::size_t bCount)
{
    // Steps beyond the shorter sequence are ignored: {0, 1} against {0.5, 1, 2} gives (0.5 + 0) /
    // 2 = 0.25. If just one sequence is empty the result is pi, the greatest distance; two empty
    // ones count as equal.
    const std::size_t n = aCount < bCount ? aCount : bCount;
    if (n == 0)
        return aCount == bCount ? 0.0 : pi;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += angularDelta(a[i], b[i]);
    return sum / static_cast<double>(n);
}

double TavelAlgorithm::getAngleDifference(const TavelGestureExample2D& a,
                                          const TavelGestureExample2D& b) const
{
    const std::vector<double>& x = a.getAngleContainer();
    const std::vector<double>& y = b.getAngleContainer();
    return angleDifference(x.data(), x.size(), y.data(), y.size());
}

void TavelAlgorithm::laneDifferences(const TavelGesture& gesture)
{
    // Writes into differences, which the caller has sized to the number of examples, the value
    // angleDifference would give for each of them.
    const double* candidate = candidateAngles.data();
    const std::size_t nc = candidateAngles.size();
    TavelGesture::ExampleList::const_iterator example = gesture.begin();
    for (std::size_t first = 0; first < differences.size(); first += 4) {
        const std::size_t count = differences.size() - first < 4 ? differences.size() - first : 4;
        const double* lane[4];
        std::size_t n[4];
        // laneSums advances all four lanes together, so it can go no further than the shortest.
        // With 6 candidate steps and lanes of 5, 7, 7 and 6, common becomes 5 and the last three
        // lanes each add one more step afterwards.
        std::size_t common = nc;
        for (std::size_t k = 0; k < 4; ++k) {
            // Missing lanes repeat the first one; their sums are not used.
            const std::vector<double>& angles =
                (*(k < count ? example + static_cast<std::ptrdiff_t>(k) : example))
                    ->getAngleContainer();
            lane[k] = angles.data();
            n[k] = angles.size() < nc ? angles.size() : nc;
            if (n[k] < common)
                common = n[k];
        }
        double sum[4];
        laneSums(lane, candidate, common, sum);
        for (std::size_t k = 0; k < count; ++k) {
            const std::vector<double>& angles =
                example[static_cast<std::ptrdiff_t>(k)]->getAngleContainer();
            // Continues each longer lane from where the shared part stopped, which keeps its
            // additions in step order.
            for (std::size_t j = common; j < n[k]; ++j)
                sum[k] += angularDelta(lane[k][j], candidate[j]);
            // n[k] is 0 when either sequence is empty and there is nothing to divide by; then two
            // empty sequences match and any other pair gets the greatest distance.
            differences[first + k] =
                n[k] == 0 ? (angles.size() == nc ? 0.0 : pi) : sum[k] / static_cast<double>(n[k]);
        }
        example += static_cast<std::ptrdiff_t>(count);
    }
}

NBestList* TavelAlgorithm::recognize(Gesture* gesture)
{
    if (!prepared)
        prepareTrainedExamples();
    NBestList* list = new NBestList(5, NBestList::DESCENDING);
    if (!gesture || gesture->getExampleCount() == 0)
        return list;
    const GestureExample<Point2D>* candidate = *gesture->begin();
    // A drawing of a single point passes this test with an empty angle sequence, which
    // laneDifferences handles.
    if (candidate->getNumberOfPoints() == 0)
        return list;
    // calculateAngles appends, so the angles of the previous call have to be removed first.
    candidateAngles.clear();
    ToolKit::calculateAngles(*candidate->getPoints(), candidateAngles);

    const int strokes = gesture->getNumberOfStrokes();
    for (const TavelGesture* t : tavelGestures) {
        Gesture* base = t->getBaseGesture();
        // Skipping gestures without examples also keeps the average below from dividing by 0.
        if (base->getNumberOfStrokes() != strokes || t->getExampleCount() == 0)
            continue;
        // Examples that are alternative orders or directions of one drawing
        // count only through the best of them.
        const bool bestExampleOnly = ToolKit::getScoreHint(*base) == ToolKit::BEST_EXAMPLE;
        differences.resize(static_cast<std::size_t>(t->getExampleCount()));
        laneDifferences(*t);
        double best = DBL_MAX;
        double total = 0.0;
        GestureExample<Point2D>* bestExample = nullptr;
        std::size_t k = 0;
        for (const TavelGestureExample2D* e : *t) {
            // laneDifferences fills the array in the iteration order of the gesture, so the
            // counter k matches the example e.
            const double d = differences[k++];
            if (d < best) {
                best = d;
                bestExample = e->getBaseExample();
            }
            if (!bestExampleOnly)
                total += d;
        }
        const double v = bestExampleOnly ? best : total / static_cast<double>(t->getExampleCount());
        // A distance of 0 scores 100, pi / 2 scores 50 and pi scores 0; fabs drops the minus sign
        // of the difference. The closest example is reported even when the score is an average.
        list->add(base, std::fabs(hundredOverPi * v - 100.0), bestExample);
    }
    return list;
}

} // namespace Strova
