/*
 * Turns the three signals from asynchronous interruptions into reads on a descriptor that Qt's
 * event loop watches. The mask has to be blocked before the constructor runs, since an unblocked
 * signal takes its default action instead of waiting for the descriptor. Blocking and signalfd use
 * the same set, so what is held back is what can be read.
 */
#include "ravelox/TerminationSignals.h"

#include "waiting/ProgramEnd.h"

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t terminationSignals() {
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGHUP);
    return mask;
}

} // namespace

void TerminationSignals::blockInEveryThread() {
    const sigset_t mask = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
    const sigset_t mask = terminationSignals();
    descriptor_ = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    if (descriptor_ < 0) {
        // Without the descriptor the signals keep their default action.
        std::perror("ravelox: signalfd");
        // Left blocked with no reader, the signals would stay pending and a plain kill would do
        // nothing.
        pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
        return;
    }
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::read);
}

TerminationSignals::~TerminationSignals() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void TerminationSignals::read() {
    signalfd_siginfo info{};
    if (::read(descriptor_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
        return;
    }
    ProgramEnd::now();
}
