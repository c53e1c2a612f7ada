/*
 * Replaces each example of a multi-stroke gesture by single point lists that join its strokes in
 * every order and in both directions. The orders are computed once per gesture and applied to all
 * its examples. For m strokes this gives m! * 2^m variants per example: 8 for two strokes, 48 for
 * three, 384 for four.
 */
#include <Strova/MultiToUnistrokePreProcessor.h>

#include <Strova/Gesture.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

namespace Strova {

MultiToUnistrokePreProcessor::MultiToUnistrokePreProcessor()
    : PreProcessor("MultiToUnistrokePreProcessor")
{}

MultiToUnistrokePreProcessor::MultiToUnistrokePreProcessor(
    const MultiToUnistrokePreProcessor& other) = default;

MultiToUnistrokePreProcessor&
MultiToUnistrokePreProcessor::operator=(const MultiToUnistrokePreProcessor& other) = default;

MultiToUnistrokePreProcessor::~MultiToUnistrokePreProcessor() = default;

void MultiToUnistrokePreProcessor::process(Gesture* gesture)
{
    if (!gesture || gesture->getNumberOfStrokes() < 2)
        return;
    const int m = gesture->getNumberOfStrokes();
    Order order(static_cast<std::size_t>(m));
    std::iota(order.begin(), order.end(), 0);
    OrderList orders;
    heapPermute(m, order, orders);

    // The variants copy points out of the old examples, so all of them are built before any old
    // example is deleted.
    std::vector<std::vector<Gesture::Example*>> variants;
    variants.reserve(static_cast<std::size_t>(gesture->getExampleCount()));
    for (const Gesture::Example* example : *gesture)
        variants.push_back(makeUnistrokes(example, orders));

    // An example listed twice must be destroyed once.
    std::vector<Gesture::Example*> former(gesture->begin(), gesture->end());
    std::sort(former.begin(), former.end());
    former.erase(std::unique(former.begin(), former.end()), former.end());
    // The gesture drops its pointers before the objects are deleted. Its stroke count survives
    // this, so the gesture still counts as having m strokes although the variants carry no stroke
    // list.
    gesture->removeAllExamples();
    for (Gesture::Example* example : former)
        delete example;

    for (const std::vector<Gesture::Example*>& list : variants)
        for (Gesture::Example* variant : list)
            gesture->addExample(variant);
}

// Heap's algorithm: appends every arrangement of the first k entries. The order is shared by
// reference, and each level builds on the arrangement the level below left behind. For k = 2, {0,
// 1} is stored, the two are swapped, and {1, 0} is stored.
void MultiToUnistrokePreProcessor::heapPermute(int k, Order& order, OrderList& orders)
{
    if (k < 1 || k > static_cast<int>(order.size()))
        return;
    if (k == 1) {
        orders.push_back(order);
        return;
    }
    for (int i = 0; i < k; ++i) {
        heapPermute(k - 1, order, orders);
        if (k % 2 == 1)
            std::swap(order[0], order[static_cast<std::size_t>(k - 1)]);
        else
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(k - 1)]);
    }
}

std::vector<GestureExample<Point2D>*>
MultiToUnistrokePreProcessor::makeUnistrokes(const GestureExample<Point2D>* example,
                                             const OrderList& orders)
{
    typedef GestureExample<Point2D> Example;
    std::vector<Example*> result;
    if (!example)
        return result;

    const Example::StrokeList* strokes = example->getStrokes();
    // One index outside the stroke list, or no list at all, makes the example fall back to a
    // single copy of its points. The && chain also keeps a null list from being read.
    bool strokesPresent = strokes != nullptr;
    for (const Order& order : orders)
        for (int index : order)
            strokesPresent =
                strokesPresent && index >= 0 && index < static_cast<int>(strokes->size());
    if (!strokesPresent) {
        Example* copy = new Example();
        if (example->getPoints())
            copy->setPoints(new Example::PointList(*example->getPoints()));
        result.push_back(copy);
        return result;
    }

    for (const Order& order : orders) {
        // Bit j of the counter reverses the stroke at position j of the order. With order {1, 0}
        // and counter 1, stroke 1 is appended backwards, then stroke 0 forwards.
        const unsigned long long combinations = 1ULL << order.size();
        for (unsigned long long reversed = 0; reversed < combinations; ++reversed) {
            Example* variant = new Example();
            variant->setPoints(new Example::PointList());
            for (std::size_t j = 0; j < order.size(); ++j) {
                const Stroke<Point2D>* stroke = (*strokes)[static_cast<std::size_t>(order[j])];
                // A stroke that is null or has no points adds nothing, but the variant is kept.
                const Example::PointList* points = stroke ? stroke->getPoints() : nullptr;
                if (!points)
                    continue;
                Example::PointList& target = *variant->getPoints();
                if (reversed & (1ULL << j))
                    target.insert(target.end(), points->rbegin(), points->rend());
                else
                    target.insert(target.end(), points->begin(), points->end());
            }
            result.push_back(variant);
        }
    }
    return result;
}

} // namespace Strova
