#include "HandModel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace GestureGen {

namespace {

const double pi = 3.141592653589793;

struct Vec {
    double x;
    double y;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}

Vec operator*(double k, Vec a)
{
    return {k * a.x, k * a.y};
}

double length(Vec a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

// Angle between two directions, in [0, pi].
double turn(Vec a, Vec b)
{
    const double la = length(a);
    const double lb = length(b);
    if (la <= 0.0 || lb <= 0.0)
        return 0.0;
    const double c = (a.x * b.x + a.y * b.y) / (la * lb);
    return std::acos(std::max(-1.0, std::min(1.0, c)));
}

// A few incommensurate sines: smooth, irregular, bounded by the amplitude.
struct Wave {
    double frequency[3];
    double phase[3];

    Wave(Random& rng, double low, double high)
    {
        for (int k = 0; k < 3; ++k) {
            frequency[k] = rng.uniform(low, high);
            phase[k] = rng.uniform(0.0, 2.0 * pi);
        }
    }

    double operator()(double t) const
    {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
            sum += std::sin(2.0 * pi * frequency[k] * t + phase[k]);
        return sum / 3.0;
    }
};

struct PathPoint {
    Vec p;
    double s;
    // Speed limit from corners and curvature before the acceleration limit.
    double cap;
};

} // namespace

HandStyle recordingHand()
{
    HandStyle s;
    s.minSize = 120.0;
    s.maxSize = 350.0;
    s.maxRotationDegrees = 15.0;
    s.maxShear = 0.1;
    s.maxAspect = 1.25;
    s.cornerScatter = 0.03;
    s.minTempo = 3.5;
    s.maxTempo = 7.0;
    s.minAcceleration = 40.0;
    s.maxAcceleration = 90.0;
    s.cornerSpeed = 0.25;
    s.releaseSpeed = 0.1;
    s.overshoot = 0.05;
    s.minRate = 60.0;
    s.maxRate = 125.0;
    s.tremor = 0.6;
    s.noise = 0.3;
    s.startWobble = 3.0;
    s.releaseFlickChance = 0.0;
    return s;
}

HandStyle otherHand()
{
    HandStyle s = recordingHand();
    s.cornerScatter = 0.045;
    s.minTempo = 4.5;
    s.maxTempo = 10.0;
    s.minAcceleration = 30.0;
    s.maxAcceleration = 120.0;
    s.cornerSpeed = 0.15;
    s.releaseSpeed = 0.2;
    s.overshoot = 0.08;
    s.minRate = 55.0;
    s.maxRate = 125.0;
    s.tremor = 1.0;
    s.noise = 0.5;
    s.startWobble = 4.0;
    s.releaseFlickChance = 0.4;
    return s;
}

HandModel::HandModel(const HandStyle& style, std::uint64_t seed) : style(style), rng(seed) {}

Stroke HandModel::draw(const Plan& plan)
{
    // A small, quick drawing at a slow mouse rate can give fewer events than the game needs to
    // take it as a gesture; that person would draw it again, more slowly.
    double tempoScale = 1.0;
    for (;;) {
        Stroke stroke = drawOnce(plan, tempoScale);
        if (stroke.size() >= 6)
            return stroke;
        tempoScale *= 0.6;
    }
}

Stroke HandModel::drawOnce(const Plan& plan, double tempoScale)
{
    // The plan, centred and scaled so that its larger side is 1.
    double minX = plan.front().x, maxX = minX, minY = plan.front().y, maxY = minY;
    for (const Waypoint& w : plan) {
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    const double extent = std::max(std::max(maxX - minX, maxY - minY), 1e-9);
    const Vec centre{0.5 * (minX + maxX), 0.5 * (minY + maxY)};

    // This stroke's size, slant and proportions.
    const double size = rng.uniform(style.minSize, style.maxSize);
    const double rotation = rng.uniform(-1.0, 1.0) * style.maxRotationDegrees * pi / 180.0;
    const double shear = rng.uniform(-style.maxShear, style.maxShear);
    const double aspect = std::exp(rng.uniform(-1.0, 1.0) * std::log(style.maxAspect));
    const double sx = std::sqrt(aspect);
    const double sy = 1.0 / sx;
    const double cr = std::cos(rotation);
    const double sr = std::sin(rotation);

    std::vector<Vec> points;
    std::vector<bool> corners;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const Waypoint& w = plan[i];
        double x = (w.x - centre.x) / extent * sx;
        double y = (w.y - centre.y) / extent * sy;
        x += shear * y;
        Vec p{size * (x * cr - y * sr), size * (x * sr + y * cr)};
        // Corners and ends are aimed at; points on a curve only steer it.
        if (w.corner || i == 0 || i + 1 == plan.size())
            p = p + (style.cornerScatter * size) * Vec{rng.gaussian(), rng.gaussian()};
        points.push_back(p);
        corners.push_back(w.corner);
    }

    // The hand runs on past a corner before it turns, the more the sharper the turn.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        if (!corners[i])
            continue;
        const Vec in = points[i] - points[i - 1];
        const double a = turn(in, points[i + 1] - points[i]);
        const double run = style.overshoot * size * (a / pi) * rng.uniform(0.3, 1.0);
        if (length(in) > 0.0)
            points[i] = points[i] + (run / length(in)) * in;
    }

    // Releasing the button jerks the mouse a little.
    if (rng.chance(style.releaseFlickChance) && points.size() >= 2) {
        const Vec last = points.back() - points[points.size() - 2];
        const double heading = std::atan2(last.y, last.x) +
            rng.uniform(0.35, 1.0) * pi * (rng.chance(0.5) ? 1.0 : -1.0);
        const double reach = rng.uniform(4.0, 14.0);
        corners.back() = true;
        points.push_back(points.back() + reach * Vec{std::cos(heading), std::sin(heading)});
        corners.push_back(false);
    }

    // The path, a point per pixel of length; corner turns remembered by index.
    std::vector<PathPoint> path;
    std::vector<std::pair<std::size_t, double>> cornerTurns;
    path.push_back({points.front(), 0.0, 0.0});
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec d = points[i] - points[i - 1];
        const double l = length(d);
        const int steps = std::max(1, static_cast<int>(std::ceil(l)));
        for (int k = 1; k <= steps; ++k) {
            const Vec p = points[i - 1] + (static_cast<double>(k) / steps) * d;
            path.push_back({p, path.back().s + l / steps, 0.0});
        }
        if (corners[i] && i + 1 < points.size())
            cornerTurns.emplace_back(path.size() - 1, turn(d, points[i + 1] - points[i]));
    }
    const std::size_t n = path.size();

    // Speed limits: the peak on straights, varying a little along the way; slower through
    // curves (speed grows with the cube root of the radius) and much slower at corners.
    const double peak = size * rng.uniform(style.minTempo, style.maxTempo) * tempoScale;
    const double acceleration =
        size * rng.uniform(style.minAcceleration, style.maxAcceleration) * tempoScale * tempoScale;
    const Wave surge(rng, 0.5 / size, 2.0 / size);
    const std::size_t window = 6;
    for (std::size_t i = 0; i < n; ++i) {
        double cap = peak * (1.0 + 0.3 * surge(path[i].s));
        if (i >= window && i + window < n) {
            const double a = turn(path[i].p - path[i - window].p, path[i + window].p - path[i].p);
            if (a > 1e-6) {
                const double radius = static_cast<double>(window) / a;
                cap = std::min(cap, peak * std::cbrt(radius / size));
            }
        }
        path[i].cap = cap;
    }
    for (const std::pair<std::size_t, double>& c : cornerTurns) {
        const double slow = style.cornerSpeed * (1.5 - c.second / pi);
        path[c.first].cap = std::min(path[c.first].cap, peak * slow);
    }
    path.front().cap = std::min(path.front().cap, 0.02 * peak);
    path.back().cap = std::min(path.back().cap, style.releaseSpeed * peak);

    // The hand can only speed up and slow down so fast: limit the speed forwards and backwards.
    std::vector<double> speed(n);
    speed[0] = path[0].cap;
    for (std::size_t i = 1; i < n; ++i) {
        const double ds = path[i].s - path[i - 1].s;
        speed[i] =
            std::min(path[i].cap, std::sqrt(speed[i - 1] * speed[i - 1] + 2.0 * acceleration * ds));
    }
    for (std::size_t i = n - 1; i-- > 0;) {
        const double ds = path[i + 1].s - path[i].s;
        speed[i] =
            std::min(speed[i], std::sqrt(speed[i + 1] * speed[i + 1] + 2.0 * acceleration * ds));
    }
    std::vector<double> time(n, 0.0);
    const double crawl = 15.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double v = std::max(crawl, 0.5 * (speed[i - 1] + speed[i]));
        time[i] = time[i - 1] + (path[i].s - path[i - 1].s) / v;
    }

    // Somewhere on the screen where the whole drawing fits.
    double boxMinX = path[0].p.x, boxMaxX = boxMinX, boxMinY = path[0].p.y, boxMaxY = boxMinY;
    for (const PathPoint& q : path) {
        boxMinX = std::min(boxMinX, q.p.x);
        boxMaxX = std::max(boxMaxX, q.p.x);
        boxMinY = std::min(boxMinY, q.p.y);
        boxMaxY = std::max(boxMaxY, q.p.y);
    }
    const double margin = 12.0;
    const Vec offset{rng.uniform(margin - boxMinX, screenWidth - margin - boxMaxX),
                     rng.uniform(margin - boxMinY, screenHeight - margin - boxMaxY)};

    // Mouse events: the press, then a report at the mouse's rate whenever the pixel changed.
    const double settle = rng.uniform(0.04, 0.15);
    const double wobbleAngle = rng.uniform(0.0, 2.0 * pi);
    const Vec wobble =
        rng.uniform(0.0, style.startWobble) * Vec{std::cos(wobbleAngle), std::sin(wobbleAngle)};
    const Wave tremorX(rng, 6.0, 12.0);
    const Wave tremorY(rng, 6.0, 12.0);
    const double interval = 1.0 / rng.uniform(style.minRate, style.maxRate);
    const double end = settle + time.back();

    Stroke stroke;
    auto emit = [&](Vec p) {
        Pixel px{static_cast<int>(std::lround(p.x + offset.x)),
                 static_cast<int>(std::lround(p.y + offset.y))};
        px.x = std::max(0, std::min(screenWidth - 1, px.x));
        px.y = std::max(0, std::min(screenHeight - 1, px.y));
        if (stroke.empty() || !(stroke.back() == px))
            stroke.push_back(px);
    };
    emit(path.front().p);
    std::size_t at = 0;
    for (double t = interval;; t += interval * std::max(0.5, 1.0 + 0.05 * rng.gaussian())) {
        const bool last = t >= end;
        const double u = std::min(t, end);
        Vec p;
        if (u < settle) {
            p = path.front().p + std::sin(pi * u / settle) * wobble;
        } else {
            const double tp = u - settle;
            while (at + 1 < n && time[at + 1] < tp)
                ++at;
            if (at + 1 < n) {
                const double span = time[at + 1] - time[at];
                const double f = span > 0.0 ? (tp - time[at]) / span : 1.0;
                p = path[at].p + f * (path[at + 1].p - path[at].p);
            } else {
                p = path.back().p;
            }
        }
        // The mean of three unit sines has an RMS of 1 / sqrt(6).
        p = p + (style.tremor * 2.449) * Vec{tremorX(u), tremorY(u)};
        p = p + style.noise * Vec{rng.gaussian(), rng.gaussian()};
        emit(p);
        if (last)
            break;
    }
    return stroke;
}

} // namespace GestureGen
