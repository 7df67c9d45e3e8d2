// Placeholder until the prompts land.
#include "settings/prompts.h"

// Returns at once and leaves the OutputFile just as the caller passed it.
void OpenOutput(Console&, const Database&, const Settings&, std::string, OutputFile&) {}
void AskFirstPerson(Console&, const Database&, Settings&, AncestorStack&, SubjectRecord&, uint16_t&) {}
void AskStartYear(Console&, Settings&) {}
