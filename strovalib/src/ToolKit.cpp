/*
 * Supplies the geometry, feature and matrix calculations that the preprocessors and algorithms
 * build on. Functions that take an example read it through pointsOf, so a missing point list
 * behaves like an empty one. No results are kept between calls, which is why some functions accept
 * a box or an end distance the caller has already computed. Most results are returned by value,
 * but calculateAngles appends to a container and invertMatrix writes to an output argument.
 */
#include <Strova/ToolKit.h>

#include <Strova/Gesture.h>
#include <Strova/PreProcessorChain.h>
#include <Strova/TavelGestureExample2D.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <limits>
#include <utility>

namespace Strova {

namespace {

const ToolKit::PointList& pointsOf(const ToolKit::Example& example)
{
    // Static, so that the returned reference stays valid after the call.
    static const ToolKit::PointList none;
    const ToolKit::PointList* points = example.getPoints();
    return points ? *points : none;
}

const double pi = 2.0 * std::acos(0.0);

// Per-turn accumulation shared by the three turning-angle sums.
template <class Accumulate>
double sumOfTurns(const ToolKit::Example& example, Accumulate accumulate)
{
    const ToolKit::PointList& p = pointsOf(example);
    double sum = 0.0;
    for (std::size_t i = 0; i + 3 < p.size(); ++i)
        sum += accumulate(ToolKit::angleBetween(p[i], p[i + 1], p[i + 2]));
    return sum;
}

// The point that gives the initial direction: the third, or the last of a
// shorter drawing.
const Point2D* initDirectionPoint(const ToolKit::PointList& p)
{
    if (p.empty())
        return nullptr;
    return p.size() >= 3 ? &p[2] : &p.back();
}

} // namespace

ToolKit::ToolKit() = default;

ToolKit::~ToolKit() = default;

double ToolKit::distance(const Point2D& a, const Point2D& b)
{
    const double dx = b.X() - a.X();
    const double dy = b.Y() - a.Y();
    return std::sqrt(dx * dx + dy * dy);
}

double ToolKit::pathLength(const Example& example)
{
    return pathLength(pointsOf(example));
}

double ToolKit::pathLength(const PointList& points)
{
    double length = 0.0;
    // Starting at 1 gives a list of one point or none the length 0.
    for (std::size_t i = 1; i < points.size(); ++i)
        length += distance(points[i - 1], points[i]);
    return length;
}

Point2D ToolKit::centroid(const Example& example)
{
    return centroid(pointsOf(example));
}

Point2D ToolKit::centroid(const PointList& points)
{
    // An empty list would lead to 0 / 0, so a default point stands in for its centroid.
    if (points.empty())
        return Point2D();
    double x = 0.0;
    double y = 0.0;
    // Points count equally whatever their spacing, so a densely sampled part pulls the centroid
    // towards itself.
    for (const Point2D& p : points) {
        x += p.X();
        y += p.Y();
    }
    const double n = static_cast<double>(points.size());
    return Point2D(x / n, y / n);
}

ToolKit::PointList ToolKit::rotateBy(const Example& example, double theta)
{
    const PointList& points = pointsOf(example);
    // The rotation shifts the centroid to the origin, turns, and shifts back. With the centroid at
    // (1, 1) and theta pi / 2, the point (2, 1) has dx 1 and dy 0 and moves to (1, 2), apart from
    // rounding.
    const Point2D c = centroid(points);
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);
    PointList rotated;
    rotated.reserve(points.size());
    for (const Point2D& p : points) {
        const double dx = p.X() - c.X();
        const double dy = p.Y() - c.Y();
        rotated.emplace_back(dx * cosine - dy * sine + c.X(), dx * sine + dy * cosine + c.Y());
    }
    return rotated;
}

Rectangle ToolKit::boundingBox(const Example& example)
{
    return boundingBox(pointsOf(example));
}

Rectangle ToolKit::boundingBox(const PointList& points)
{
    if (points.empty())
        return Rectangle();
    // The limits start at the first point; starting at 0 would stretch the box to the origin for
    // drawings that lie away from it.
    double minX = points.front().X();
    double maxX = minX;
    double minY = points.front().Y();
    double maxY = minY;
    for (const Point2D& p : points) {
        if (p.X() < minX)
            minX = p.X();
        if (p.X() > maxX)
            maxX = p.X();
        if (p.Y() < minY)
            minY = p.Y();
        if (p.Y() > maxY)
            maxY = p.Y();
    }
    return Rectangle(Point2D(minX, minY), maxX - minX, maxY - minY);
}

double ToolKit::meanDistanceBetween(const PointList& a, const PointList& b)
{
    // Points are paired by index and the surplus of the longer list is ignored. If just one list
    // is empty the distance is infinite, so it can never pass for a close match.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    if (n == 0)
        return a.size() == b.size() ? 0.0 : std::numeric_limits<double>::infinity();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += distance(a[i], b[i]);
    return sum / static_cast<double>(n);
}

ToolKit::PointList ToolKit::reverse(const PointList& points)
{
    return PointList(points.rbegin(), points.rend());
}

Stroke<Point2D> ToolKit::reverse(const Stroke<Point2D>& stroke)
{
    Stroke<Point2D> reversed;
    // A stroke whose list is null or empty gives a stroke whose list is never allocated, since
    // addPoint creates it on demand.
    if (const PointList* points = stroke.getPoints())
        for (PointList::const_reverse_iterator p = points->rbegin(); p != points->rend(); ++p)
            reversed.addPoint(*p);
    return reversed;
}

bool ToolKit::is1D(const Example& example, double threshold)
{
    const PointList& points = pointsOf(example);
    if (points.empty())
        return false;
    // The drawing is first turned so that its first point and centroid lie on a horizontal line,
    // which lets a slanted stroke count as flat too. A turned box of 100 by 20 has ratio 0.2 and
    // passes a threshold of 0.3.
    const Point2D c = centroid(points);
    const Point2D& first = points.front();
    const double theta = std::atan2(c.Y() - first.Y(), c.X() - first.X());
    const Rectangle box = boundingBox(rotateBy(example, -theta));
    const double w = box.getWidth();
    const double h = box.getHeight();
    // If just one side is 0, one quotient is infinite and the other 0, so a straight line gets
    // ratio 0.
    const double widthOverHeight = w / h;
    const double heightOverWidth = h / w;
    // NaN when both sides are 0: the comparison below is then false.
    const double ratio = widthOverHeight < heightOverWidth ? widthOverHeight : heightOverWidth;
    return ratio <= threshold;
}

double ToolKit::initAngleCosine(const Example& example)
{
    const PointList& p = pointsOf(example);
    const Point2D* end = initDirectionPoint(p);
    if (!end)
        return 0.0;
    // The cosine comes straight from the coordinates: a direction point at (3, 4) from the first
    // gives 3 / 5 = 0.6. Coinciding points have no direction and give 0 instead of 0 / 0.
    const double dx = end->X() - p[0].X();
    const double dy = end->Y() - p[0].Y();
    const double d = std::sqrt(dx * dx + dy * dy);
    return d == 0.0 ? 0.0 : dx / d;
}

double ToolKit::initAngleSine(const Example& example)
{
    const PointList& p = pointsOf(example);
    const Point2D* end = initDirectionPoint(p);
    if (!end)
        return 0.0;
    // Same direction as in initAngleCosine, so (3, 4) gives 4 / 5 = 0.8 here.
    const double dx = end->X() - p[0].X();
    const double dy = end->Y() - p[0].Y();
    const double d = std::sqrt(dx * dx + dy * dy);
    return d == 0.0 ? 0.0 : dy / d;
}

double ToolKit::boundingBoxDiagonalLength(const Example&, const Rectangle& box)
{
    return std::sqrt(box.getWidth() * box.getWidth() + box.getHeight() * box.getHeight());
}

double ToolKit::boundingBoxDiagonalAngle(const Example&, const Rectangle& box)
{
    // boundingBox yields sides that are not negative, so the angle lies between 0 and pi / 2.
    // atan2 needs no division by the width: a vertical line gives pi / 2.
    return std::atan2(box.getHeight(), box.getWidth());
}

double ToolKit::endsDistance(const Example& example)
{
    const PointList& p = pointsOf(example);
    return p.empty() ? 0.0 : distance(p.front(), p.back());
}

double ToolKit::endsAngleCosine(const Example& example, double d)
{
    const PointList& p = pointsOf(example);
    // d has to be the endsDistance of the same example, or the quotient is no cosine. It is 0 for
    // a closed drawing or a single point, which have no end direction.
    if (p.empty() || d == 0.0)
        return 0.0;
    return (p.back().X() - p.front().X()) / d;
}

double ToolKit::endsAngleSine(const Example& example, double d)
{
    const PointList& p = pointsOf(example);
    // Same condition on d as in endsAngleCosine: ends at (0, 0) and (3, 4) with d 5 give 0.8.
    if (p.empty() || d == 0.0)
        return 0.0;
    return (p.back().Y() - p.front().Y()) / d;
}

double ToolKit::angleBetween(const Point2D& a, const Point2D& b, const Point2D& c)
{
    const double dx1 = b.X() - a.X();
    const double dy1 = b.Y() - a.Y();
    const double dx2 = c.X() - b.X();
    const double dy2 = c.Y() - b.Y();
    // Negated cross product over dot product of the two segments, that is, the tangent of the turn
    // at b. For (0, 0), (1, 0), (2, 1) it is (0 - 1) / (1 + 0) = -1, and the result is -pi / 4.
    // atan keeps results between -pi / 2 and pi / 2.
    const double quotient = (dx2 * dy1 - dx1 * dy2) / (dx1 * dx2 + dy1 * dy2);
    // 0 / 0 arises when a segment has zero length because neighbouring points coincide; a fixed
    // value keeps NaN out of the sums.
    if (std::isnan(quotient))
        return 1.0;
    return std::atan(quotient);
}

double ToolKit::totalAngleTraversed(const Example& example)
{
    // Signs are kept, so turns in opposite directions cancel: 0.5 and -0.5 add up to 0.
    return sumOfTurns(example, [](double angle) { return angle; });
}

double ToolKit::totalAbsAngleTraversed(const Example& example)
{
    // Opposite turns add up here: 0.5 and -0.5 give 1.
    return sumOfTurns(example, [](double angle) { return std::fabs(angle); });
}

double ToolKit::totalSquaredAngleTraversed(const Example& example)
{
    // Squaring favours sharp turns: one turn of 1 counts 1, while two turns of 0.5 count 0.5
    // together.
    return sumOfTurns(example, [](double angle) { return angle * angle; });
}

double ToolKit::getAngularGradient(const Point2D& a, const Point2D& b)
{
    // The result lies between -pi and pi, and two equal points give 0.
    return std::atan2(b.Y() - a.Y(), b.X() - a.X());
}

double ToolKit::getAngularDelta(double a, double b)
{
    // Gives the shorter way round the circle for angles at most 2 pi apart, as getAngularGradient
    // returns them: 2.5 and -2.5 differ by 5, which becomes about 1.283.
    const double d = std::fabs(a - b);
    return d <= pi ? d : 2.0 * pi - d;
}

void ToolKit::calculateAngles(TavelGestureExample2D& example)
{
    if (const Example* base = example.getBaseExample())
        calculateAngles(pointsOf(*base), example.getAngleContainer());
}

void ToolKit::calculateAngles(const PointList& points, std::vector<double>& angles)
{
    // This test also keeps size() - 1 below from wrapping round for an empty list.
    if (points.size() < 2)
        return;
    angles.reserve(angles.size() + points.size() - 1);
    // n points append n - 1 angles. Existing entries stay, so a caller that reuses a container
    // must clear it first.
    for (std::size_t i = 1; i < points.size(); ++i)
        angles.push_back(getAngularGradient(points[i - 1], points[i]));
}

ToolKit::RecognizerScoreHint ToolKit::getScoreHint(const Gesture& gesture)
{
    // The choice depends on the preprocessors the gesture was processed with; without a chain the
    // examples are averaged.
    const PreProcessorChain* chain = gesture.getUsedPreProcessorChain();
    if (chain &&
        (chain->contains("MultiToUnistrokePreProcessor") ||
         chain->contains("DirectionIndependencePreProcessor")))
        return BEST_EXAMPLE;
    return AVERAGE_OF_EXAMPLES;
}

bool ToolKit::invertMatrix(const Matrix2D<double>& in, Matrix2D<double>& out)
{
    // Gauss-Jordan elimination on the matrix joined with the identity: when the left half has
    // become the identity, the right half is the inverse. The output is written at the very end,
    // so it stays unchanged on failure.
    const int n = in.getRows();
    for (int r = 0; r < n; ++r) {
        if (static_cast<int>(in[r].size()) != n) {
            std::cout << "not a square matrix for inverse" << std::endl;
            return false;
        }
    }
    bool outFits = out.getRows() == n;
    for (int r = 0; outFits && r < n; ++r)
        outFits = static_cast<int>(out[r].size()) == n;
    if (!outFits) {
        std::cout << "out-of-bound index" << std::endl;
        return false;
    }

    // Pivots at or below this are rounding noise of a singular matrix.
    double largest = 0.0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            largest = std::fmax(largest, std::fabs(in[r][c]));
    // The limit grows with the size and the largest entry, so a matrix of small values is not
    // taken for singular. For n = 2 and a largest entry of 4 it is 8 * DBL_EPSILON, about 1.8e-15.
    const double tiny = static_cast<double>(n) * DBL_EPSILON * largest;

    const int width = 2 * n;
    std::vector<std::vector<double>> m(static_cast<std::size_t>(n),
                                       std::vector<double>(static_cast<std::size_t>(width), 0.0));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c)
            m[r][c] = in[r][c];
        m[r][n + r] = 1.0;
    }

    for (int i = 0; i < n; ++i) {
        // The largest entry of the column becomes the pivot. This limits rounding errors and
        // handles a regular matrix with a zero on its diagonal, such as rows (0, 1) and (1, 0).
        int pivotRow = i;
        for (int k = i + 1; k < n; ++k)
            if (std::fabs(m[k][i]) > std::fabs(m[pivotRow][i]))
                pivotRow = k;
        const double pivot = m[pivotRow][i];
        // fmax ignores NaN when it finds the largest entry, so isfinite is needed to catch it
        // here. For a zero matrix tiny is 0, and the <= still rejects the pivot.
        if (!std::isfinite(pivot) || std::fabs(pivot) <= tiny) {
            std::cout << "divide by zero in row division" << std::endl;
            return false;
        }
        // Whole rows of the joined matrix are swapped, so the right half records the exchange.
        if (pivotRow != i)
            std::swap(m[pivotRow], m[i]);
        for (int k = i + 1; k < n; ++k) {
            const double f = -m[k][i] / m[i][i];
            for (int c = 0; c < width; ++c)
                m[k][c] += f * m[i][c];
        }
        // The divisor is saved first because the loop overwrites m[i][i] when c reaches i.
        const double divisor = m[i][i];
        for (int c = 0; c < width; ++c)
            m[i][c] /= divisor;
    }
    // Clears the entries above the diagonal from the last row up. Row i then has nothing left to
    // the right of its pivot in the left half, so adding it to the rows above does not refill
    // columns already cleared.
    for (int i = n - 1; i >= 0; --i) {
        for (int k = i - 1; k >= 0; --k) {
            const double f = -m[k][i] / m[i][i];
            for (int c = 0; c < width; ++c)
                m[k][c] += f * m[i][c];
        }
        const double divisor = m[i][i];
        for (int c = 0; c < width; ++c)
            m[i][c] /= divisor;
    }

    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            out[r][c] = m[r][n + c];
    return true;
}

} // namespace Strova
