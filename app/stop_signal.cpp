/*
 * Turns SIGTERM and SIGINT into a flag that the frame loops poll, so the work of stopping happens
 * in ordinary code and not in the handler.
 */
#include "app/stop_signal.h"

#include <csignal>

namespace {

// The handler may interrupt any instruction, so it only stores the signal's number here; zero
// means no stop was asked for.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) { stopSignal = signal; }

void catchSignal(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    // A signal ignored by whoever started us (a background job, nohup) stays ignored.
    if (current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action on delivery, so a second signal of the same kind
    // ends the process. SA_RESTART lets restartable system calls resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void installStopSignals() {
    catchSignal(SIGTERM);
    catchSignal(SIGINT);
}

bool stopRequested() { return stopSignal != 0; }

std::string stopSignalName() {
    switch (stopSignal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return {};
    }
}

// SIGINT is 2 and gives 130; SIGTERM is 15 and gives 143.
int stopExitCode() { return stopSignal ? 128 + stopSignal : 0; }
