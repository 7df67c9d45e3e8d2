// Placeholder until the output writer lands.
#include "platform/output_file.h"

void WriteOutput(OutputFile& out, std::string_view bytes) { out.buffer += bytes; }
void WriteOutputLine(OutputFile& out, std::string_view bytes) {
  WriteOutput(out, bytes);
  WriteOutput(out, "\r\n");
}
void FlushOutput(OutputFile&) {}
void CloseOutput(OutputFile&) {}
void SalvageOutput(OutputFile&) noexcept {}
