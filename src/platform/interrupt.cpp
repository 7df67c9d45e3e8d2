#include "platform/interrupt.h"

#include <csignal>

#include "platform/program_end.h"

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t g_caught_signal = 0;

extern "C" void NoteSignal(int signal_number) { g_caught_signal = signal_number; }

}  // namespace

void AddEndingSignals(sigset_t& set) {
  for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
}

void InstallInterruptHandlers() {
  signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: reads waiting for a key return EINTR
  for (int signal_number : kEndingSignals) {
    // A signal the program was started with ignored (a background job of a
    // shell without job control) stays ignored.
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
      continue;
    sigaction(signal_number, &action, nullptr);
  }
}

int PendingInterrupt() { return g_caught_signal; }

void CheckInterrupt() {
  int signal_number = g_caught_signal;
  if (signal_number != 0) throw ProgramEnd{128 + signal_number, {}, signal_number, {}};
}

void ClearInterrupt() { g_caught_signal = 0; }
