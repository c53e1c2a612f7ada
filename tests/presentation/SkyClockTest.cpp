/*
 * Checks a clock that keeps time as a Julian day. Each test sets a calendar date, then advances
 * the clock with update() or moves it with setTimeOfDay(). The results are compared with day
 * numbers worked out by hand.
 */
#include "presentation/SkyClock.h"

#include <gtest/gtest.h>

using Lumbra::SkyClock;

namespace {

constexpr double kSecond = 1.0 / 86400.0; // in days

} // namespace

TEST(SkyClock, JulianDayOfKnownDates)
{
    struct Case {
        int year, month, day, hour, minute;
        double second;
        // Julian days turn over at noon, so midnight ends in .5: 18:00 on 29 February 2024 is
        // 2460369.5 + 0.75.
        double julianDay;
    };
    // Reference epochs, the game's start, a leap day and a date before 1900 (century rules).
    const Case cases[] = {
        {2000, 1, 1, 12, 0, 0.0, 2451545.0},
        {1970, 1, 1, 0, 0, 0.0, 2440587.5},
        {1858, 11, 17, 0, 0, 0.0, 2400000.5},
        {2009, 3, 25, 10, 0, 0.0, 2454915.0 + 11.0 / 12},
        {2024, 2, 29, 18, 0, 0.0, 2460370.25},
        {1600, 3, 1, 6, 0, 0.0, 2305507.75},
        {2009, 3, 25, 23, 59, 59.0, 2454916.5 - kSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour
                                        << ":" << c.minute << ":" << c.second);
        SkyClock clock;
        clock.setGregorianDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        // A double of this size resolves about 40 microseconds, hence a tolerance of one
        // millisecond.
        EXPECT_NEAR(clock.getJulianDay(), c.julianDay, 1e-3 * kSecond);
        EXPECT_NEAR(clock.getTimeOfDay(), c.hour + c.minute / 60.0 + c.second / 3600.0, 1e-9);
    }
}

TEST(SkyClock, RunsAtItsTimeScaleAcrossMidnight)
{
    SkyClock clock;
    clock.setGregorianDateTime(2009, 3, 25, 23, 0, 0.0);
    clock.setTimeScale(128.0);
    const double start = clock.getJulianDay();
    for (int step = 0; step < 100; ++step)
        clock.update(0.5);

    EXPECT_DOUBLE_EQ(clock.getElapsedSeconds(), 128.0 * 50.0);
    EXPECT_NEAR(clock.getJulianDay() - start, 6400.0 * kSecond, 1e-3 * kSecond);
    // 6400 s is 1 h 46 min 40 s, so 23:00 becomes 00:46:40, about 0.778 h.
    EXPECT_NEAR(clock.getTimeOfDay(), 23.0 + 6400.0 / 3600.0 - 24.0, 1e-9);
}

TEST(SkyClock, SettingTheTimeOfDayKeepsTheDateItHasReached)
{
    SkyClock clock;
    clock.setGregorianDateTime(2009, 3, 25, 22, 0, 0.0);
    clock.update(4 * 3600.0); // into 26 March
    clock.setTimeOfDay(6.5);

    // Setting the time restarts the elapsed count but keeps 26 March, whose midnight is 2454916.5.
    EXPECT_DOUBLE_EQ(clock.getElapsedSeconds(), 0.0);
    EXPECT_NEAR(clock.getJulianDay(), 2454916.5 + 6.5 / 24.0, 1e-3 * kSecond);
    clock.setTimeOfDay(-1.0); // an hour before midnight, same date
    EXPECT_NEAR(clock.getTimeOfDay(), 23.0, 1e-9);
    EXPECT_NEAR(clock.getJulianDay(), 2454916.5 + 23.0 / 24.0, 1e-3 * kSecond);
}
