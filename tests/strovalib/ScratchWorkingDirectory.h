#ifndef STROVA_TESTS_SCRATCHWORKINGDIRECTORY_H
#define STROVA_TESTS_SCRATCHWORKINGDIRECTORY_H

#include <string>

namespace StrovaTest {

// Makes a fresh temporary folder the working directory while alive, so that
// files the library writes there ("covarianceMatrix.csv") stay out of the tree.
class ScratchWorkingDirectory {
public:
    ScratchWorkingDirectory();
    ~ScratchWorkingDirectory();
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;
    const std::string& path() const { return folder; }

private:
    std::string previous;
    std::string folder;
};

} // namespace StrovaTest

#endif
