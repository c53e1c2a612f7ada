#ifndef STROVA_BENCH_UNISTROKELOG_H
#define STROVA_BENCH_UNISTROKELOG_H

#include <Strova/Point2D.h>

#include <string>
#include <vector>

namespace StrovaBench {

// The drawings of a folder tree of unistroke logs: one XML file per drawing,
// <Gesture Name="arrow01" Subject="1" Speed="fast"> with <Point X= Y= />.
class UnistrokeLog {
public:
    struct Drawing {
        std::string file;
        std::string subject;
        std::string speed;
        std::string className;
        std::vector<Strova::Point2D> points;
    };

    // Reads every *.xml below folder, in file name order. Files that do not
    // parse are listed in getSkipped().
    bool load(const std::string& folder);

    const std::vector<Drawing>& getDrawings() const { return drawings; }
    const std::vector<std::string>& getSkipped() const { return skipped; }
    const std::string& getError() const { return error; }

private:
    bool loadFile(const std::string& path);

    std::vector<Drawing> drawings;
    std::vector<std::string> skipped;
    std::string error;
};

} // namespace StrovaBench

#endif
