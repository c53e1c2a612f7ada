#ifndef STROVA_BENCH_SCRATCHDIRECTORY_H
#define STROVA_BENCH_SCRATCHDIRECTORY_H

#include <filesystem>

namespace StrovaBench {

// The statistical recognizer writes covarianceMatrix.csv into the working
// directory at every preparation; this keeps it out of the caller's folder by
// working in a fresh temporary folder, removed again at the end.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Empty when no folder could be made; the working directory is then unchanged.
    const std::filesystem::path& get() const { return path; }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

} // namespace StrovaBench

#endif
