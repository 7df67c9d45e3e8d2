#include "database/gedcom_source.h"

#include "database/database_file.h"

namespace {

// The file's bytes that texts kept in place are spans of.
std::string_view FileOf(const GedcomSource& source) {
  if (source.file_mapping.data() == nullptr) return source.file_copy;
  return {reinterpret_cast<const char*>(source.file_mapping.data()), source.file_mapping.size()};
}

// Every span is one that the import gave, within the texts or the file. The
// last byte of a text in a mapped file is read here: a file cut short loses
// its pages from some point to its end, and one lost is then found lost
// (the mapping reads as zeros) before the text is shown, so that CheckKept
// ends the program with the disk read error.
inline std::string_view TextOf(std::string_view file, const std::string& texts, TextSpan span) {
  const std::string_view text = KeptText(file, texts, span);
  if (span.in_file() && span.length != 0)
    static_cast<void>(*static_cast<const volatile char*>(&text.back()));
  return text;
}

std::string_view TextOf(const GedcomSource& source, TextSpan span) {
  return TextOf(FileOf(source), source.texts, span);
}

void CheckKept(const GedcomSource& source) {
  if (source.file_mapping.LostPages()) DiskReadError();
}

EventTexts EventTextsOf(const GedcomSource& source, const KeptEventTexts& kept) {
  return EventTexts{TextOf(source, kept.date), TextOf(source, kept.place)};
}

}  // namespace

TextSpan SpanFrom(std::string& texts, size_t start) {
  if (start >= TextSpan::kInFile || texts.size() - start > UINT32_MAX) {
    texts.resize(start);
    return {};
  }
  return TextSpan{static_cast<uint32_t>(start), static_cast<uint32_t>(texts.size() - start)};
}

std::optional<WholeName> WholeNameOf(const GedcomSource& source, SubjectNumber subject) {
  if (subject.value == 0 || subject.value > source.names.size()) return std::nullopt;
  const KeptName& kept = source.names[subject.value - 1];
  const std::string_view file = FileOf(source);
  const WholeName name{TextOf(file, source.texts, kept.given),
                       TextOf(file, source.texts, kept.surname),
                       TextOf(file, source.texts, kept.suffix), kept.surname_first};
  CheckKept(source);
  return name;
}

std::string_view XrefOf(const GedcomSource& source, SubjectIndex index) {
  if (index.value >= source.cross_references.size()) return {};
  const std::string_view xref = TextOf(source, source.cross_references[index.value]);
  CheckKept(source);
  return xref;
}

std::optional<PersonEvents> EventsOf(const GedcomSource& source, SubjectNumber subject) {
  if (subject.value == 0 || subject.value > source.events.size()) return std::nullopt;
  const KeptPersonEvents& kept = source.events[subject.value - 1];
  const PersonEvents events{EventTextsOf(source, kept.birth),
                           EventTextsOf(source, kept.christening), EventTextsOf(source, kept.death)};
  CheckKept(source);
  return events;
}

std::optional<EventTexts> MarriageEventsOf(const GedcomSource& source, uint16_t marriage) {
  if (marriage == 0 || marriage > source.marriages.size()) return std::nullopt;
  const EventTexts texts = EventTextsOf(source, source.marriages[marriage - 1]);
  CheckKept(source);
  return texts;
}
