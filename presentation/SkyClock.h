#pragma once

namespace Lumbra {

// The sky's own calendar clock: a civil date and time (universal time, Gregorian calendar) that
// runs a chosen number of times faster than the real seconds it is given.
class SkyClock {
public:
    // 1 January 2000, 12:00:00, running at real time.
    SkyClock();

    void setGregorianDateTime(int year, int month, int day, int hour, int minute, double second);
    void setTimeScale(double scale) { timeScale = scale; }
    double getTimeScale() const { return timeScale; }

    // Moves the clock on by realSeconds times the time scale.
    void update(double realSeconds);

    // Days since noon of 1 January 4713 BC (proleptic Julian calendar), with the day's fraction.
    double getJulianDay() const;
    // Sky seconds the clock has run since its date or time of day was last set.
    double getElapsedSeconds() const { return elapsed; }
    // Hours since midnight, in [0, 24).
    double getTimeOfDay() const;
    // Keeps the current date; the elapsed seconds start again from zero.
    void setTimeOfDay(double hours);

private:
    long long dayNumber; // the Julian day number of the date set (its noon)
    double startSecond; // second of that date the clock was set to
    double elapsed = 0.0;
    double timeScale = 1.0;
};

} // namespace Lumbra
