// Time from process start to the first rendered frame of the game's start-up
// (saved render settings instead of the dialog), median of several runs.
#include "app/EntryPoint.h"
#include "app/OrvaneApplication.h"
#include "app/SystemControlFrameListener.h"

#include <OGRE/OgreRenderWindow.h>
#include <OGRE/OgreRoot.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The application is its own frame listener: it registers once the scene is built, reports the
// first frame on stdout and asks the game to quit, so each probe process measures one start.
class ProbeApplication : public Orvane::Application, public Ogre::FrameListener {
public:
    bool configure() override { return configureFromSavedSettings(); }
    void createScene() override
    {
        Orvane::Application::createScene();
        root->addFrameListener(this);
    }
    // Ogre calls this when a frame's commands are issued but before the buffers are swapped, so
    // the measured time ends just short of the swap.
    bool frameRenderingQueued(const Ogre::FrameEvent&) override
    {
        std::printf("first-frame\n");
        // Output to a pipe is buffered; without the flush the line could arrive only at exit and
        // add the shutdown to the time.
        std::fflush(stdout);
        systemControl->setQuit();
        return true;
    }
};

int probe()
{
    // Keep the child's own output out of the measurement pipe.
    std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
    (void)quiet;
    ProbeApplication app;
    return Lumbra::EntryPoint::run(app);
}

// Returns the milliseconds to the marker line, or -1 if the pipe failed or the child ended without
// printing it.
double runOnce(const char* self)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    // Taken before fork, so loading the program counts too.
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        execl(self, self, "--probe", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    // While the parent held a write end, read would not see the end of the output.
    close(pipeFds[1]);
    std::string seen;
    char buffer[4096];
    double ms = -1;
    ssize_t n;
    // Reads on to the end, so the child cannot block on a full pipe. The text is collected because
    // the marker may be split between two reads.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, static_cast<size_t>(n));
        if (ms < 0 && seen.find("first-frame\n") != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--probe")
        return probe();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("startup: no X display, nothing measured (run under xvfb-run -a)\n");
        return 0;
    }
    // Run in the game's folder with the saved render settings (scripts/setup writes them).
    if (chdir(TARVOK_RUN_DIR) != 0) {
        std::printf("startup: cannot enter %s\n", TARVOK_RUN_DIR);
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // Still names this program after the chdir, where a relative argv[0] might not.
        double ms = runOnce("/proc/self/exe");
        if (ms < 0) {
            std::printf("startup: run %d rendered no frame\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    // With 7 runs this is the fourth; with an even count, the upper of the middle two.
    std::printf("startup_to_first_frame_median: %.0f ms\n", times[times.size() / 2]);
    std::printf("startup_to_first_frame_min: %.0f ms\n", times.front());
    std::printf("startup_to_first_frame_max: %.0f ms\n", times.back());
    return 0;
}
