/*
 * Every end is thrown as a ProgramEnd, so the stack unwinds to whoever catches it and destructors
 * on the way still run.
 */
#include "platform/program_end.h"

void EndProgram(int status, std::string message) {
  throw ProgramEnd{status, std::move(message), 0, {}};
}

void EndProgramReporting(int status, std::string error_line) {
  throw ProgramEnd{status, {}, 0, std::move(error_line)};
}

void RuntimeError(int status, const std::string& words) {
  EndProgram(status, "Runtime error " + std::to_string(status) + ": " + words);
}

void EndByClosedPipe() { throw ProgramEnd{kStatusClosedPipe, {}, SIGPIPE, {}}; }
