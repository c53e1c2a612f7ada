/*
 * Wraps POSIX, GTK and the standard library for the rest of the game. The quit handling rests on
 * three flags shared between normal code and a signal handler: usually the handler just records
 * the request for quitRequested to report, but between enterModal and leaveModal it ends the
 * process itself. showErrorBox uses that pair around its dialog.
 */
#include "base/HostSystem.h"

#include "base/Log.h"

#include <gtk/gtk.h>
#include <malloc.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace Lumbra {

namespace {
// These are volatile sig_atomic_t because a signal handler may read and write that type at any
// moment.
volatile std::sig_atomic_t quitFlag = 0;
volatile std::sig_atomic_t modal = 0;
volatile std::sig_atomic_t modalExitCode = 0;

void onQuitSignal(int)
{
    quitFlag = 1;
    // Only write and _exit are used, as both may be called inside a signal handler; _exit skips
    // destructors and buffered output. The length leaves out the text's closing null character.
    if (modal) {
        static const char line[] = "Quit requested while a dialog was open.\n";
        (void)!write(STDERR_FILENO, line, sizeof line - 1);
        _exit(modalExitCode);
    }
}
} // namespace

void HostSystem::openConsole()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    std::ios::sync_with_stdio(true);
    std::cout.setf(std::ios::unitbuf);
    std::cerr.setf(std::ios::unitbuf);
}

void HostSystem::releaseConsole()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

void HostSystem::showCursor()
{
    // The pointer stays visible: input is read without grabbing or hiding it.
}

void HostSystem::showErrorBox(const std::string& caption, const std::string& text)
{
    Log::error() << caption << "\n" << text;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    // GTK must not change the C locale: the game formats numbers with '.'.
    gtk_disable_setlocale();
    // When GTK cannot open the display, the logged text is all the user gets.
    if (!gtk_init_check(nullptr, nullptr))
        return;
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    // The box reports a failure: a quit while it is open still ends with 1.
    enterModal(1);
    gtk_dialog_run(GTK_DIALOG(dialog));
    leaveModal();
    gtk_widget_destroy(dialog);
    // The dialog's own loop has ended, so the waiting events are handled here to let the destroyed
    // box leave the screen.
    while (gtk_events_pending())
        gtk_main_iteration();
}

std::vector<std::string> HostSystem::listDirectory(const std::string& directory,
                                                   const std::string& extension)
{
    std::vector<std::string> names;
    namespace fs = std::filesystem;
    std::error_code ec;
    // An empty directory means the current one. The error code form reports a failed opening
    // through ec instead of throwing.
    fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), ec);
    if (ec)
        return names;
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (entry.is_directory(typeError))
            continue;
        std::string name = entry.path().filename().string();
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // shorter name. For "a.lua" and ".lua" the comparison starts at position 1.
        if (name.size() < extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string HostSystem::getWorkingDirectory()
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

void HostSystem::keepFreedMemory()
{
    // Free memory at the top of the heap goes back to the system only once it exceeds 256 MiB.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void HostSystem::installQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool HostSystem::quitRequested()
{
    return quitFlag != 0;
}

void HostSystem::enterModal(int exitCode)
{
    // The code is stored before modal is set, since the handler may use it as soon as modal is 1.
    modalExitCode = exitCode;
    modal = 1;
    // A signal that came before modal was set has only left its flag, so it is acted on here.
    if (quitFlag)
        onQuitSignal(SIGTERM);
}

void HostSystem::leaveModal()
{
    modal = 0;
}

} // namespace Lumbra
