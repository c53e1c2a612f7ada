/*
 * Gathers each streamed line in a Line's text and passes it to write() when the Line is destroyed;
 * write() sends it to a console stream and to the log file while one is open. The chosen level is
 * an atomic, read without the lock. The mutex in Sink guards the file and keeps whole lines from
 * mixing.
 */
#include "base/Log.h"

#include <atomic>
#include <fstream>
#include <iostream>
#include <mutex>

namespace Lumbra {

namespace {

std::atomic<Log::Level> shownLevel{Log::Level::Info};

struct Sink {
    std::mutex mutex;
    std::ofstream file;
};

Sink& sink()
{
    static Sink instance;
    return instance;
}

} // namespace

Log::Line::~Line()
{
    if (Log::shows(level))
        Log::write(level, text.str());
}

Log::Line& Log::Line::operator<<(std::ostream& (*manipulator)(std::ostream&))
{
    if (Log::shows(level))
        text << manipulator;
    return *this;
}

void Log::setLevel(Level level)
{
    shownLevel = level;
}

bool Log::shows(Level level)
{
    // Error is 0 and Debug 3, so at Info (2) a Warning (1) passes and a Debug line does not.
    return static_cast<int>(level) <= static_cast<int>(shownLevel.load());
}

bool Log::openFile(const std::string& path)
{
    Sink& out = sink();
    std::lock_guard<std::mutex> lock(out.mutex);
    out.file.close();
    // close() sets the fail bit when no file was open.
    out.file.clear();
    out.file.open(path, std::ios::out | std::ios::trunc);
    return out.file.is_open();
}

void Log::closeFile()
{
    Sink& out = sink();
    std::lock_guard<std::mutex> lock(out.mutex);
    out.file.close();
}

void Log::write(Level level, const std::string& line)
{
    if (!shows(level))
        return;
    const bool ended = !line.empty() && line.back() == '\n';
    const std::string whole = ended ? line : line + '\n';
    Sink& out = sink();
    std::lock_guard<std::mutex> lock(out.mutex);
    // Errors go where the game's errors always went, so that a script's failure stands apart
    // from the game's own talk.
    (level == Level::Error ? std::cerr : std::cout) << whole << std::flush;
    if (out.file.is_open())
        out.file << whole << std::flush;
}

} // namespace Lumbra
