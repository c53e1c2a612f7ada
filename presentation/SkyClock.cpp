/*
 * Holds the date as a day number plus seconds from midnight, and sums scaled real time separately;
 * the getters combine the three on demand.
 */
#include "presentation/SkyClock.h"

#include <cmath>

namespace Lumbra {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Fliegel and Van Flandern's integer form; exact for every Gregorian date after 4800 BC.
long long julianDayNumber(int year, int month, int day)
{
    // 1 for January and February, which count as months 10 and 11 of the year before, so a leap
    // day comes last.
    const long long a = (14 - month) / 12;
    const long long y = year + 4800 - a;
    const long long m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

} // namespace

SkyClock::SkyClock() : dayNumber(julianDayNumber(2000, 1, 1)), startSecond(12 * 3600.0) {}

void SkyClock::setGregorianDateTime(int year, int month, int day, int hour, int minute,
                                    double second)
{
    dayNumber = julianDayNumber(year, month, day);
    startSecond = hour * 3600.0 + minute * 60.0 + second;
    elapsed = 0.0;
}

void SkyClock::update(double realSeconds)
{
    elapsed += realSeconds * timeScale;
}

// The day number marks noon but the seconds start at midnight, hence the half day taken off.
double SkyClock::getJulianDay() const
{
    // Whole days and the fraction apart, so the fraction keeps its precision.
    return double(dayNumber) - 0.5 + (startSecond + elapsed) / kSecondsPerDay;
}

double SkyClock::getTimeOfDay() const
{
    double second = std::fmod(startSecond + elapsed, kSecondsPerDay);
    if (second < 0.0)
        second += kSecondsPerDay;
    return second / 3600.0;
}

void SkyClock::setTimeOfDay(double hours)
{
    // Days already run through go into the date before elapsed is cleared; floor also handles
    // negative time.
    dayNumber += (long long)std::floor((startSecond + elapsed) / kSecondsPerDay);
    startSecond = std::fmod(hours * 3600.0, kSecondsPerDay);
    if (startSecond < 0.0)
        startSecond += kSecondsPerDay;
    elapsed = 0.0;
}

} // namespace Lumbra
