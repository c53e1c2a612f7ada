#ifndef STROVA_MULTITOUNISTROKEPREPROCESSOR_H
#define STROVA_MULTITOUNISTROKEPREPROCESSOR_H

#include <Strova/Export.h>
#include <Strova/PreProcessor.h>

#include <vector>

namespace Strova {

// Makes a multi-stroke gesture match whatever the stroke order and direction:
// every example of an m-stroke gesture is replaced by its m! * 2^m unistroke
// variants. The replaced examples are destroyed; the variants are new examples
// owned like the others. Gestures of fewer than two strokes are left unchanged.
class STROVA_API MultiToUnistrokePreProcessor : public PreProcessor {
public:
    typedef std::vector<int> Order;
    typedef std::vector<Order> OrderList;

    MultiToUnistrokePreProcessor();
    MultiToUnistrokePreProcessor(const MultiToUnistrokePreProcessor& other);
    MultiToUnistrokePreProcessor& operator=(const MultiToUnistrokePreProcessor& other);
    ~MultiToUnistrokePreProcessor() override;

    using PreProcessor::process;
    void process(Gesture* gesture) override;

protected:
    // Heap's algorithm over the first k entries of order; appends every
    // permutation to orders.
    virtual void heapPermute(int k, Order& order, OrderList& orders);
    // One new example per order and per choice of reversed strokes. An example
    // that lacks a stroke named by the orders yields a single copy of its point
    // list instead.
    virtual std::vector<GestureExample<Point2D>*>
    makeUnistrokes(const GestureExample<Point2D>* example, const OrderList& orders);
};

} // namespace Strova

#endif
