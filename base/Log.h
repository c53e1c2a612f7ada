#pragma once

#include <sstream>
#include <string>

namespace Lumbra {

// The engine's one channel for what it tells players, designers and tests: every line goes to
// standard output (errors: standard error), as the console texts always have, and also to the
// log file once one is open. Lines below the chosen level are dropped. Write a line as a stream:
//     Log::info() << "GameServer started, waiting for connections.";
// it is written, with a line end, when the statement ends.
class Log {
public:
    enum class Level { Error, Warning, Info, Debug };

    class Line {
    public:
        explicit Line(Level level) : level(level) {}
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        ~Line();

        template <typename T>
        Line& operator<<(const T& value)
        {
            if (Log::shows(level))
                text << value;
            return *this;
        }
        // std::endl and the other manipulators.
        Line& operator<<(std::ostream& (*manipulator)(std::ostream&));

    private:
        Level level;
        std::ostringstream text;
    };

    static Line error() { return Line(Level::Error); }
    static Line warning() { return Line(Level::Warning); }
    static Line info() { return Line(Level::Info); }
    static Line debug() { return Line(Level::Debug); }

    // Info unless set: --quiet sets Warning, --verbose Debug.
    static void setLevel(Level level);
    static bool shows(Level level);

    // Every line from now on also goes to path (replaced); false, and no file, when it cannot
    // be written.
    static bool openFile(const std::string& path);
    static void closeFile();

    // One line as it stands; a line end is added unless it has one.
    static void write(Level level, const std::string& line);
};

} // namespace Lumbra
