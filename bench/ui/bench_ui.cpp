// bench_ui [RUNS]: the game's HTML pages. Time from process start to the start menu on screen,
// memory with every page view created (the game process and its web processes), and frame
// time with the HUD shown and hidden. Each run is a fresh game process (this program with
// --probe) in the build's run folder, with the saved render settings instead of the dialog.
// "painted" follows the game's log line, which waits for the page to finish loading;
// "first_paint" is the first frame showing any picture the start page painted.
//
// Goals on this machine: the start menu on screen within 2 s; all pages together within
// 400 MB PSS.
#include "app/EntryPoint.h"
#include "app/GameFlow.h"
#include "app/GameSession.h"
#include "app/OrvaneApplication.h"
#include "core/Character.h"
#include "level/OgreLevel.h"
#include "ui/WebPageUI.h"
#include "ui/WebView.h"

#include <OGRE/OgreLog.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreRoot.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The probe reports on this descriptor; its own stdout is the game's console chatter.
const int REPORT_FD = 3;
const char* const START_ON_SCREEN = "Web view on screen: start";
// The views GamePages creates, and the blank one.
const char* const PAGES[] = {"empty",
                             "start",
                             "startBack",
                             "game",
                             "wait",
                             "startCreateMultiPlayer",
                             "startJoinMultiPlayer",
                             "servers",
                             "editor",
                             "entityEditor",
                             "levelEditor",
                             "menuEditor",
                             "startSinglePlayer",
                             "startOptions"};
const int HUD_FRAMES = 300;
const int WARM_UP_FRAMES = 30;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const std::string& line)
{
    const std::string text = line + "\n";
    ssize_t written = write(REPORT_FD, text.data(), text.size());
    (void)written;
}

std::string format(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::ceil(fraction * values.size())) - 1;
    return values[std::min(index, values.size() - 1)];
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Proportional set size in kB: shared pages (libraries, the web processes' common code) are
// split among the processes that map them, so the sum over processes is meaningful.
long pssKb(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value = 0;
    while (rollup >> key) {
        if (key == "Pss:" && rollup >> value)
            return value;
        rollup.ignore(1 << 20, '\n');
    }
    std::fprintf(stderr, "bench_ui: no Pss for process %d\n", static_cast<int>(pid));
    return 0;
}

// The web processes may sit below a sandbox helper, so the whole tree counts.
void collectDescendants(pid_t pid, std::vector<pid_t>& out)
{
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream children(task.path() / "children");
        pid_t child;
        while (children >> child) {
            out.push_back(child);
            collectDescendants(child, out);
        }
    }
}

class ProbeApplication : public Orvane::Application,
                         public Ogre::FrameListener,
                         public Ogre::LogListener {
public:
    explicit ProbeApplication(bool full) : full(full) {}

    bool configure() override { return configureFromSavedSettings(); }

    void createUserInterface() override
    {
        // Before the pages exist: the start menu is switched in while they are registered.
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
        Orvane::Application::createUserInterface();
        root->addFrameListener(this);
    }

    void run() override
    {
        if (!setup())
            return;
        Lumbra::WebPageUI* ui = getUserInterface();
        startView = ui->getView("start");
        // A paint that came in during start-up is copied by the first frame.
        if (startView && ui->getCurrentView() == startView && startView->isDirty())
            firstPaintFrame = 0;
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
        while (!(onScreenReported && firstPaintReported) && Clock::now() < limit)
            if (!root->renderOneFrame())
                return;
        if (!full)
            return;
        const Clock::time_point loadStart = Clock::now();
        while (anyPageLoading(ui) && Clock::now() < limit)
            root->renderOneFrame();
        std::fprintf(stderr, "bench_ui: every page loaded %.0f ms after the start menu\n",
                     msSince(loadStart));
        // Settling: scripts the pages run once loaded, the first paints.
        renderFor(std::chrono::seconds(2));
        reportMemory();
        reportHudFrames(ui);
    }

    bool frameRenderingQueued(const Ogre::FrameEvent&) override
    {
        // Dirty now means the page painted since the copy at this frame's start: the next
        // frame copies it.
        if (firstPaintFrame < 0 && startView && getUserInterface()->getCurrentView() == startView &&
            startView->isDirty())
            firstPaintFrame = frames;
        // Copied at the next frame's start.
        if (getUserInterface()->getCurrentView() && getUserInterface()->getCurrentView()->isDirty())
            ++repaints;
        return true;
    }

    bool frameEnded(const Ogre::FrameEvent&) override
    {
        // After the buffer swap: what this frame drew is on screen.
        if (startSwitchedIn && !onScreenReported) {
            onScreenReported = true;
            report("on-screen");
        }
        if (firstPaintFrame >= 0 && frames > firstPaintFrame && !firstPaintReported) {
            firstPaintReported = true;
            report("first-paint");
        }
        ++frames;
        return true;
    }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool,
                       const Ogre::String&, bool&) override
    {
        if (message == START_ON_SCREEN)
            startSwitchedIn = true;
    }

private:
    static bool anyPageLoading(Lumbra::WebPageUI* ui)
    {
        for (const char* name : PAGES)
            if (Lumbra::WebView* view = ui->getView(name))
                if (view->isLoading())
                    return true;
        return false;
    }

    void renderFor(Clock::duration span)
    {
        const Clock::time_point end = Clock::now() + span;
        while (Clock::now() < end)
            root->renderOneFrame();
    }

    void reportMemory()
    {
        const pid_t self = getpid();
        std::vector<pid_t> descendants;
        collectDescendants(self, descendants);
        const double gameMb = pssKb(self) / 1024.0;
        double webMb = 0;
        for (pid_t pid : descendants)
            webMb += pssKb(pid) / 1024.0;
        report(format("ui_pss_game: %.1f MB", gameMb));
        report(format("ui_pss_web_processes: %.1f MB", webMb));
        report(format("ui_pss_total: %.1f MB", gameMb + webMb));
        report(format("ui_web_processes: %.0f count", static_cast<double>(descendants.size())));
        for (pid_t pid : descendants) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            std::getline(comm, name);
            std::fprintf(stderr, "bench_ui: descendant %d %s %.1f MB\n", static_cast<int>(pid),
                         name.c_str(), pssKb(pid) / 1024.0);
        }
    }

    std::vector<double> timeFrames(int count, const std::function<void(int)>& beforeFrame)
    {
        std::vector<double> times;
        times.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            beforeFrame(i);
            const Clock::time_point start = Clock::now();
            root->renderOneFrame();
            times.push_back(msSince(start));
        }
        return times;
    }

    void reportHudFrames(Lumbra::WebPageUI* ui)
    {
        if (!getFlow()->startSinglePlayerLevel("tutorial")) {
            std::fprintf(stderr, "bench_ui: the tutorial level did not start\n");
            return;
        }
        Lumbra::OgreLevel* level = getFlow()->getSession()->getLevel();
        auto* player = level ? dynamic_cast<Lumbra::Character*>(level->getActivePlayer()) : nullptr;
        if (!player)
            std::fprintf(stderr, "bench_ui: no player: the HUD is not repainted\n");
        const auto nothing = [](int) {};
        timeFrames(WARM_UP_FRAMES, nothing);
        // A mana change rewrites the HUD page, which repaints and is copied again, as in play.
        const auto changeMana = [player](int i) {
            if (player && i % 10 == 0)
                player->changeMana((i / 10) % 2 == 0 ? -5 : 5);
        };
        repaints = 0;
        const std::vector<double> shown = timeFrames(HUD_FRAMES, changeMana);
        std::fprintf(stderr, "bench_ui: the HUD repainted in %ld of %d frames\n", repaints,
                     HUD_FRAMES);
        if (ui->getCurrentViewName() != "game")
            std::fprintf(stderr, "bench_ui: view '%s' instead of the HUD after its frames\n",
                         ui->getCurrentViewName().c_str());
        ui->showView("empty");
        timeFrames(WARM_UP_FRAMES, nothing);
        repaints = 0;
        const std::vector<double> hidden = timeFrames(HUD_FRAMES, nothing);
        std::fprintf(stderr, "bench_ui: the empty view repainted in %ld of %d frames\n", repaints,
                     HUD_FRAMES);
        report(format("ui_frame_hud_shown_median: %.2f ms", median(shown)));
        report(format("ui_frame_hud_shown_p95: %.2f ms", percentile(shown, 0.95)));
        report(format("ui_frame_hud_hidden_median: %.2f ms", median(hidden)));
        report(format("ui_frame_hud_hidden_p95: %.2f ms", percentile(hidden, 0.95)));
    }

    const bool full;
    Lumbra::WebView* startView = nullptr;
    bool startSwitchedIn = false;
    bool onScreenReported = false;
    bool firstPaintReported = false;
    long frames = 0;
    long firstPaintFrame = -1;
    long repaints = 0;
};

int probe(bool full)
{
    // The web processes this starts must not hold the report pipe open after the game ends.
    fcntl(REPORT_FD, F_SETFD, FD_CLOEXEC);
    ProbeApplication app(full);
    return Lumbra::EntryPoint::run(app);
}

struct Run {
    double onScreenMs = -1;
    double firstPaintMs = -1;
    std::vector<std::string> figures;
};

Run runOnce(const char* self, bool full)
{
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The game's console output is diagnostics here, never figures.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        dup2(pipeFds[1], REPORT_FD);
        if (pipeFds[0] != REPORT_FD)
            close(pipeFds[0]);
        if (pipeFds[1] != REPORT_FD)
            close(pipeFds[1]);
        execl(self, self, "--probe", full ? "full" : "start", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string pending;
    char buffer[4096];
    const Clock::time_point limit = start + std::chrono::minutes(3);
    for (;;) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count());
        if (left <= 0 || poll(&readable, 1, left) == 0) {
            std::fprintf(stderr, "bench_ui: the probe took too long, stopped\n");
            kill(child, SIGKILL);
            break;
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const double now = msSince(start);
        pending.append(buffer, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "on-screen")
                run.onScreenMs = now;
            else if (line == "first-paint")
                run.firstPaintMs = now;
            else
                run.figures.push_back(line);
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

void printTimes(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%s_median: %.0f ms\n", name, times[times.size() / 2]);
    std::printf("%s_max: %.0f ms\n", name, times.back());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--probe")
        return probe(argc > 2 && std::string(argv[2]) == "full");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "bench_ui: no X display, nothing measured (run under xvfb-run -a)\n");
        return 0;
    }
    // The game's folder with the saved render settings (scripts/setup writes them).
    if (chdir(TARVOK_RUN_DIR) != 0) {
        std::fprintf(stderr, "bench_ui: cannot enter %s\n", TARVOK_RUN_DIR);
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<double> onScreen;
    std::vector<double> firstPaint;
    std::vector<std::string> figures;
    for (int i = 0; i < runs; ++i) {
        // The last run stays on for the memory and frame figures.
        const bool full = i == runs - 1;
        Run run = runOnce("/proc/self/exe", full);
        std::fprintf(stderr,
                     "bench_ui: run %d: start menu on screen %.0f ms, first paint %.0f ms\n", i + 1,
                     run.onScreenMs, run.firstPaintMs);
        if (run.onScreenMs < 0) {
            std::fprintf(stderr, "bench_ui: run %d never showed the start menu\n", i + 1);
            return 1;
        }
        onScreen.push_back(run.onScreenMs);
        if (run.firstPaintMs >= 0)
            firstPaint.push_back(run.firstPaintMs);
        if (full)
            figures = run.figures;
    }
    printTimes("ui_start_menu_painted", onScreen);
    if (!firstPaint.empty())
        printTimes("ui_start_menu_first_paint", firstPaint);
    for (const std::string& line : figures)
        std::printf("%s\n", line.c_str());
    return 0;
}
