// A thread that works beside the program's own. Signals sent to the program
// (Ctrl-C and the others that end it, SIGCONT, SIGWINCH) are blocked in it,
// so that they reach the program's thread, which alone looks at them and is
// woken by them; a fault (the SIGBUS of a mapped page the file lost) still
// goes to the thread that faulted.
#pragma once

#include <functional>
#include <thread>

// Throws std::system_error when the system has no thread to give.
std::thread StartWorkerThread(std::function<void()> work);
