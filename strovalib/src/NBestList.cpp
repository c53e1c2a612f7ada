/*
 * Keeps the N best scores in sorted order. Adding inserts at the right place, trims the overflow
 * and reports the index, or -1 when the score did not make the list.
 */
#include <Strova/NBestList.h>

#include <cstddef>

namespace Strova {

NBestList::NBestList(int n, SortOrder order) : N(n), sortOrder(order)
{
    // One extra place, because an insertion into a full list holds N + 1 scores until it is
    // trimmed.
    if (n > 0)
        scores.reserve(static_cast<std::size_t>(n) + 1);
}

NBestList::NBestList(const NBestList& other) = default;

NBestList& NBestList::operator=(const NBestList& other) = default;

NBestList::~NBestList() = default;

int NBestList::getN() const
{
    return N;
}

int NBestList::add(const Score& score)
{
    // A list without capacity keeps nothing, so it never exceeds N.
    if (N < 1)
        return -1;
    if (scores.empty()) {
        scores.push_back(score);
        return 0;
    }
    const double value = score.getScore();
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const double stored = scores[i].getScore();
        // Strict comparisons: a new score goes after equal ones, and NaN never
        // enters in the middle.
        const bool before = (sortOrder == DESCENDING && stored < value) ||
            (sortOrder == ASCENDING && stored > value);
        if (before) {
            scores.insert(scores.begin() + static_cast<std::ptrdiff_t>(i), score);
            // The new score sits before an existing one, so trimming never removes it. With N = 3,
            // descending, adding 85 to 90, 80, 70 returns 1 and leaves 90, 85, 80.
            makeRightSize();
            return static_cast<int>(i);
        }
    }
    // Nothing stored ranks behind the new score, so it fits only at the end and only while there
    // is room.
    if (static_cast<int>(scores.size()) < N) {
        scores.push_back(score);
        return static_cast<int>(scores.size()) - 1;
    }
    return -1;
}

int NBestList::add(Gesture* gesture, double score, GestureExample<Point2D>* example)
{
    return add(Score(gesture, score, example));
}

Score NBestList::get(int index) const
{
    // A bad index yields a default score, which is also what getFirst() gives for an empty list.
    if (index < 0 || index >= static_cast<int>(scores.size()))
        return Score();
    return scores[static_cast<std::size_t>(index)];
}

Score NBestList::getFirst() const
{
    return get(0);
}

int NBestList::getNumberOfScores() const
{
    return static_cast<int>(scores.size());
}

void NBestList::makeRightSize()
{
    if (static_cast<int>(scores.size()) == N + 1)
        scores.pop_back();
}

} // namespace Strova
