// Ravelox: joins several files into one.
#include "desktop/FontConfigPreload.h"
#include "desktop/SessionBusPreload.h"
#include "merge/BackgroundMergeEngine.h"
#include "merge/EngineLibrary.h"
#include "merge/UiThread.h"
#include "ravelox/CommandLine.h"
#include "ravelox/TerminationSignals.h"
#include "ravelox/ToolkitStartWatch.h"
#include "window/MainWindow.h"
#include "window/PicturePluginPreload.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Help and version go to standard output; a failed write (a full disk, a
// closed pipe) is a failure, not a success.
int print(const std::string &text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "ravelox: write error: %s\n", std::strerror(errno));
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[]) {
    // A write into a pipe whose reader has gone fails with EPIPE, which the
    // merge reports, instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);

    CommandLine commandLine = CommandLine::parse(argc, argv, CommandLine::currentFolder());
    switch (commandLine.action()) {
    case CommandLine::Action::ShowHelp:
        return print(CommandLine::helpText());
    case CommandLine::Action::ShowVersion:
        return print(CommandLine::versionText());
    case CommandLine::Action::Refuse:
        std::fputs(commandLine.refusal().c_str(), stderr);
        return commandLine.exitStatus();
    case CommandLine::Action::Run:
        break;
    }

    TerminationSignals::blockInEveryThread();
    // The accessibility bridge would wait for the session bus's connection
    // while the window is built; it is made meanwhile, while the toolkit
    // connects to the display. First, while the process is small: without a
    // bus address, libdbus forks to look for a bus.
    SessionBusPreload sessionBus;
    // So is the font configuration, which the window's first text would load.
    FontConfigPreload fonts;

    // Qt sees only its own options: a FILE named like one stays a FILE.
    std::vector<char *> &toolkitArguments = commandLine.toolkitArguments();
    int toolkitArgumentCount = static_cast<int>(toolkitArguments.size()) - 1;
    ToolkitStartWatch startWatch;
    QApplication app(toolkitArgumentCount, toolkitArguments.data());
    startWatch.finish();
    QApplication::setApplicationName(QStringLiteral("Ravelox"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.ravelox.ravelox"));
    TerminationSignals terminationSignals;

    // The engine is bound at its first call, which runs on a worker thread.
    EngineLibrary library([](const std::string &what) {
        UiThread::runAndWait([&what] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Ravelox"),
                            QString::fromLocal8Bit(what), QMessageBox::Ok);
            box.exec();
            // Closing the box, the program's last top-level window, would
            // also quit the merge's event loop, which ends the program as a
            // success: it ends here, as the failure it is.
            std::_Exit(EXIT_FAILURE);
        });
    });
    BackgroundMergeEngine engine(library);
    PicturePluginPreload picturePlugins;
    fonts.wait();
    MainWindow window(engine);
    engine.showOver(window);
    // The names are tidied on the file system's worker, as the directory
    // tests are, so that a dead mount among them cannot freeze the window.
    window.dropOnceShown(commandLine.takeFileNames(), &CommandLine::listText);
    window.start();
    return app.exec();
}
