#ifndef STROVA_NBESTLIST_H
#define STROVA_NBESTLIST_H

#include <Strova/Export.h>
#include <Strova/GestureExample.h>
#include <Strova/Point2D.h>
#include <Strova/Score.h>

#include <vector>

namespace Strova {

class Gesture;

// Bounded list of scores, kept in score order. Equal scores keep arrival order.
class STROVA_API NBestList {
public:
    // Fixed underlying type: values other than these two are valid and keep
    // arrival order.
    enum SortOrder : int { ASCENDING = 1, DESCENDING = 2 };

    typedef std::vector<Score>::const_iterator const_iterator;

    NBestList(int n, SortOrder order);
    NBestList(const NBestList& other);
    NBestList& operator=(const NBestList& other);
    virtual ~NBestList();

    virtual int getN() const;
    // Index at which the score now stands, or -1 when it was not kept.
    virtual int add(const Score& score);
    virtual int add(Gesture* gesture, double score, GestureExample<Point2D>* example);
    // An empty score for an index out of range.
    virtual Score get(int index) const;
    // An empty score when the list is empty.
    virtual Score getFirst() const;
    virtual int getNumberOfScores() const;

    SortOrder getSortOrder() const { return sortOrder; }

    const_iterator begin() const { return scores.begin(); }
    const_iterator end() const { return scores.end(); }

protected:
    void makeRightSize();

private:
    int N;
    SortOrder sortOrder;
    std::vector<Score> scores;
};

} // namespace Strova

#endif
