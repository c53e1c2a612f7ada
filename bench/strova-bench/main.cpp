// strova-bench: accuracy and speed of the strovalib recognizers on unistroke logs.

#include "AlgorithmSetup.h"
#include "GameShapeRun.h"
#include "ScratchDirectory.h"
#include "UnistrokeLog.h"
#include "UserDependentRun.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Defaults stand for whatever the command line leaves out. parse() overwrites the fields in place,
// so a repeated option keeps its last value.
struct Options {
    std::string data = STROVA_BENCH_DEFAULT_DATA;
    // Handed to UserDependentRun as trials per group and E, but to GameShapeRun as passes.
    int repeats = 100;
    unsigned long long seed = 20070101ULL;
    std::vector<std::string> algorithms = StrovaBench::AlgorithmSetup::knownNames();
    bool gameShape = false;
    StrovaBench::AlgorithmSetup::Tuning tuning;
    bool folds = false;
    StrovaBench::UserDependentRun::Grouping grouping =
        StrovaBench::UserDependentRun::SUBJECT_AND_SPEED;
};

// The caller picks the stream: standard output for --help, standard error after a rejected command
// line.
void usage(std::ostream& out)
{
    out << "usage: strova-bench [options] [data-folder]\n"
           "  data-folder          unistroke logs, one XML file per drawing (default "
        << STROVA_BENCH_DEFAULT_DATA
        << ")\n"
           "  --repeats R          trials per subject, speed and E (default 100); passes in "
           "--game-shape\n"
           "  --seed S             seed of the random splits (default 20070101)\n"
           "  --algorithms LIST    comma-separated: onedollar,rubine,tavel,procrustes (default "
           "all)\n"
           "  --game-shape         time recognize for a game-shaped training set (7 gestures x 10 "
           "examples)\n"
           "  --rubine-filter D    put a filter with offsets D, D in front of the statistical "
           "recognizer\n"
           "                       (default: none, features of the raw drawing)\n"
           "  --procrustes-points N, --procrustes-bound DEGREES, --procrustes-directions W,\n"
           "  --procrustes-filter D\n"
           "                       settings of the closed-form matcher (default: its own)\n"
           "  --folds              misses per subject and speed as well\n"
           "  --pool speeds|subjects  train and test across speeds, or across subjects and "
           "speeds\n"
           "                       (harder than the protocol; default: neither)\n";
}

// Returns false after writing one line to standard error, and options may then be half filled in;
// main prints the usage and exits with 2. --help does not return at all, it ends the process with
// 0.
bool parse(int argc, char** argv, Options& options)
{
    bool dataGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tells only that another argument follows, not that it looks like a value. A trailing
        // "--repeats" therefore matches no option branch and ends as a bad argument, while
        // "--repeats --folds" takes "--folds" as the number and ends as a bad value.
        const bool hasValue = i + 1 < argc;
        try {
            if (arg == "--help" || arg == "-h") {
                usage(std::cout);
                std::exit(0);
            } else if (arg == "--repeats" && hasValue) {
                // The increment consumes the value, so the loop's own step lands on the next
                // option. Text that is no number, or one out of range, throws and ends in the
                // catch below.
                options.repeats = std::stoi(argv[++i]);
                if (options.repeats < 1)
                    throw std::invalid_argument("repeats");
            } else if (arg == "--seed" && hasValue) {
                options.seed = std::stoull(argv[++i]);
            } else if (arg == "--algorithms" && hasValue) {
                // The default already holds every known name, so it is emptied first. The given
                // order is kept and a name given twice is run twice.
                options.algorithms.clear();
                std::stringstream list(argv[++i]);
                std::string name;
                const std::vector<std::string>& known = StrovaBench::AlgorithmSetup::knownNames();
                while (std::getline(list, name, ',')) {
                    // An unknown name returns directly instead of throwing, so the message can
                    // show the name and not just the option.
                    if (std::find(known.begin(), known.end(), name) == known.end()) {
                        std::cerr << "strova-bench: unknown algorithm '" << name << "'\n";
                        return false;
                    }
                    options.algorithms.push_back(name);
                }
                // An empty value yields no name at all, so the loop above never gets to reject it.
                if (options.algorithms.empty())
                    throw std::invalid_argument("algorithms");
            } else if (arg == "--game-shape") {
                options.gameShape = true;
            } else if (arg == "--rubine-filter" && hasValue) {
                options.tuning.rubineFilter = std::stod(argv[++i]);
            } else if (arg == "--procrustes-points" && hasValue) {
                options.tuning.procrustesPoints = std::stoi(argv[++i]);
            } else if (arg == "--procrustes-bound" && hasValue) {
                options.tuning.procrustesBound = std::stod(argv[++i]);
            } else if (arg == "--procrustes-directions" && hasValue) {
                options.tuning.procrustesDirections = std::stod(argv[++i]);
            } else if (arg == "--procrustes-filter" && hasValue) {
                options.tuning.procrustesFilter = std::stod(argv[++i]);
            } else if (arg == "--pool" && hasValue) {
                const std::string what = argv[++i];
                // The word names what is mixed, the enumerator what stays separate: "speeds" still
                // keeps subjects apart, "subjects" drops both borders.
                if (what == "speeds")
                    options.grouping = StrovaBench::UserDependentRun::SUBJECT;
                else if (what == "subjects")
                    options.grouping = StrovaBench::UserDependentRun::EVERYBODY;
                else
                    throw std::invalid_argument("pool");
            } else if (arg == "--folds") {
                options.folds = true;
            } else if (!arg.empty() && arg[0] != '-' && !dataGiven) {
                // Option values were consumed with their option, so a bare word that arrives here
                // is the folder. A second one fails the dataGiven test and is reported as a bad
                // argument.
                options.data = arg;
                dataGiven = true;
            } else {
                std::cerr << "strova-bench: bad argument '" << arg << "'\n";
                return false;
            }
        } catch (const std::exception&) {
            // arg was copied before the index moved on, so this names the option and not its
            // value. Failed conversions and the range checks above both end here.
            std::cerr << "strova-bench: bad value for " << arg << "\n";
            return false;
        }
    }
    return true;
}

// Formats in a stream of its own, so std::cout keeps its flags and precision, and the caller's
// setw pads number and sign as one field. 950 hits of 1000 give "95.00%"; zero trials give "0.00%"
// instead of a division by zero.
std::string percent(long long hits, long long trials)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2)
         << (trials ? 100.0 * static_cast<double>(hits) / static_cast<double>(trials) : 0.0) << "%";
    return text.str();
}

} // namespace

// Exit status: 2 for a bad command line, 1 when the data cannot be loaded or does not suit the
// chosen mode, 0 otherwise.
int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage(std::cerr);
        return 2;
    }
    std::error_code ec;
    // The overload with an error code does not throw. The absolute form lets the report name the
    // folder in full, wherever the program was started.
    const fs::path data = fs::absolute(options.data, ec);

    StrovaBench::UnistrokeLog log;
    if (!log.load(data.string())) {
        std::cerr << "strova-bench: " << log.getError() << "\n";
        return 1;
    }
    // Loading can succeed and still leave nothing to measure, so this is checked separately,
    // before any setup is built.
    if (log.getDrawings().empty()) {
        std::cerr << "strova-bench: no drawings in " << data.string() << "\n";
        return 1;
    }
    // Sets, because many drawings share a subject, speed or class; just their sizes go into the
    // header.
    std::set<std::string> subjects, speeds, classes;
    for (const StrovaBench::UnistrokeLog::Drawing& d : log.getDrawings()) {
        subjects.insert(d.subject);
        speeds.insert(d.speed);
        classes.insert(d.className);
    }

    // The runs keep a reference to their setup, so the setups must outlive them. They follow the
    // order of the algorithm list, and so do the result sections.
    std::vector<std::unique_ptr<StrovaBench::AlgorithmSetup>> setups;
    for (const std::string& name : options.algorithms)
        setups.push_back(std::make_unique<StrovaBench::AlgorithmSetup>(name, options.tuning));

    std::cout << "strova-bench: "
              << (options.gameShape ? "game-shaped training set" : "user-dependent protocol")
              << "\n";
    std::cout << "data: " << data.string() << " (" << log.getDrawings().size() << " drawings, "
              << subjects.size() << " subjects, " << speeds.size() << " speeds, " << classes.size()
              << " classes)\n";
    // Unreadable files do not stop the run. They are listed so that a lower drawing count can be
    // explained.
    for (const std::string& skipped : log.getSkipped())
        std::cout << "skipped (unreadable): " << skipped << "\n";
    std::cout << (options.gameShape ? "passes: " : "repeats: ") << options.repeats << "\n";
    // GameShapeRun is given no seed, so printing one would suggest an influence it does not have.
    if (!options.gameShape)
        std::cout << "seed: " << options.seed << "\n";
    for (const std::unique_ptr<StrovaBench::AlgorithmSetup>& setup : setups)
        std::cout << "chain " << setup->getName() << ": " << setup->getChainDescription() << "\n";
    std::cout << "note: times are per call, steady clock, single thread\n";

    // Lives until main returns, so it outlasts the runs below. Without a folder the bench still
    // goes on, and the note says where the matrix file ends up.
    StrovaBench::ScratchDirectory scratch;
    if (scratch.get().empty())
        std::cout << "note: no scratch folder; covarianceMatrix.csv goes to the current folder\n";
    else
        std::cout << "note: covarianceMatrix.csv is written into a scratch folder that is removed "
                     "at the end\n";
    if (std::find(options.algorithms.begin(), options.algorithms.end(), "rubine") !=
        options.algorithms.end())
        std::cout << "note: rubine prints a line per score; those lines are discarded, their "
                     "formatting is timed\n";

    // Started after loading and setup, so the total leaves both out.
    const std::chrono::steady_clock::time_point begin = std::chrono::steady_clock::now();

    if (options.gameShape) {
        for (const std::unique_ptr<StrovaBench::AlgorithmSetup>& setup : setups) {
            StrovaBench::GameShapeRun run(log, *setup, options.repeats);
            // A failure ends the whole program, without the total time; sections printed for
            // earlier setups stay in the output.
            if (!run.run()) {
                std::cerr << "strova-bench: no subject with 7 classes of 10 drawings\n";
                return 1;
            }
            std::cout << "\n== " << setup->getName() << " (game shape) ==\n"
                      << run.describe() << "\n";
            run.print(std::cout);
        }
    } else {
        // Filled while the sections are printed and shown after the last one, so the accuracies of
        // all algorithms stand together.
        std::vector<std::string> summary;
        for (const std::unique_ptr<StrovaBench::AlgorithmSetup>& setup : setups) {
            // Taken before the constructor, so its work counts in the run time, and read again
            // before any result is printed.
            const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
            // Each algorithm gets the same log, repeats, seed and grouping, so the setup is what
            // differs. The 9 is maxExamples: with one more drawing to recognize, the largest E
            // needs 10 drawings per class.
            StrovaBench::UserDependentRun run(log, *setup, options.repeats, options.seed, 9,
                                              options.grouping);
            run.run();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            const std::string& n = setup->getName();

            std::cout << "\n== " << n << " ==\n";
            std::cout << " E   top1      hits/trials   recognize us (median / p99)   prepare us "
                         "(median / p99)\n";
            // Summed as counts, not averaged as percentages: rows of 90/100 and 300/400 give
            // 390/500, which is 78.00%, while the mean of their rates would be 82.5%.
            long long hits = 0, trials = 0;
            // These gather the rows' timings, so the overall median and p99 come from the pooled
            // series and not from the rows' own medians.
            StrovaBench::TimingSeries allRecognize, allPrepare;
            std::cout << std::fixed;
            for (const StrovaBench::UserDependentRun::Row& row : run.getRows()) {
                hits += row.hits;
                trials += row.trials;
                allRecognize.add(row.recognize);
                allPrepare.add(row.prepare);
                // setw holds for the next item only, so each column repeats it; setprecision stays
                // in force for the times that follow.
                std::cout << std::setw(2) << row.examples << "  " << std::setw(8)
                          << percent(row.hits, row.trials) << "  " << std::setw(6) << row.hits
                          << "/" << std::setw(5) << row.trials << "   " << std::setprecision(2)
                          << std::setw(10) << row.recognize.medianMicroseconds() << " / "
                          << std::setw(9) << row.recognize.percentileMicroseconds(99.0) << "      "
                          << std::setw(10) << row.prepare.medianMicroseconds() << " / "
                          << std::setw(9) << row.prepare.percentileMicroseconds(99.0) << "\n";
                std::ostringstream line;
                line << n << " E=" << row.examples << " top1=" << percent(row.hits, row.trials);
                summary.push_back(line.str());
            }
            if (options.folds) {
                // The map is walked in key order, so the lines come sorted by subject and then
                // speed, with one count per E.
                for (const auto& group : run.getMisses()) {
                    std::cout << "misses " << group.first.first << "/" << group.first.second << ":";
                    for (long long m : group.second)
                        std::cout << " " << m;
                    std::cout << "\n";
                }
            }
            std::cout << "overall " << percent(hits, trials) << " (" << hits << "/" << trials
                      << ")\n";
            std::cout << std::setprecision(2);
            std::cout << n << "_recognize_median: " << allRecognize.medianMicroseconds() << " us\n";
            std::cout << n << "_recognize_p99: " << allRecognize.percentileMicroseconds(99.0)
                      << " us\n";
            // back() needs at least one row. The row's E becomes part of the figure's name, as in
            // "_recognize_median_E9" for nine examples.
            const StrovaBench::UserDependentRun::Row& last = run.getRows().back();
            std::cout << n << "_recognize_median_E" << last.examples << ": "
                      << last.recognize.medianMicroseconds() << " us\n";
            std::cout << n << "_prepare_median: " << allPrepare.medianMicroseconds() << " us\n";
            std::cout << n << "_prepare_p99: " << allPrepare.percentileMicroseconds(99.0)
                      << " us\n";
            std::cout << n << "_preprocess_median: " << run.getPreprocess().medianMicroseconds()
                      << " us\n";
            // The same ratio as the overall line, written as name, value and separate unit like
            // the figures around it.
            std::cout << n << "_top1_overall: " << std::setprecision(2)
                      << (trials ? 100.0 * static_cast<double>(hits) / static_cast<double>(trials)
                                 : 0.0)
                      << " %\n";
            // The ridge count has a meaning for the statistical recognizer alone, so other kinds
            // print no such line.
            if (setup->getKind() == Strova::Recognizer::RUBINE)
                std::cout << n << "_regularised_preparations: " << run.getRegularisedPreparations()
                          << " of " << run.getPreparations() << "\n";
            std::cout << n << "_run_time: " << std::setprecision(1) << seconds << " s\n";
            // Drops the fixed notation but not the precision, which stays at 1; the next setup's
            // rows set their own before printing a time.
            std::cout.unsetf(std::ios::floatfield);
        }
        std::cout << "\n== summary ==\n";
        for (const std::string& line : summary)
            std::cout << line << "\n";
    }
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Fixed notation is set again because the protocol branch has cleared it.
    std::cout << std::fixed << std::setprecision(1) << "total_run_time: " << total << " s\n";
    return 0;
}
