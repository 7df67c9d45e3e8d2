#include "database/gedcom_source.h"

#include <limits>

namespace {

// Every span is one that SpanFrom gave, within the texts.
std::string_view TextOf(const GedcomSource& source, TextSpan span) {
  return std::string_view(source.texts.data() + span.at, span.length);
}

EventTexts EventTextsOf(const GedcomSource& source, const KeptEventTexts& kept) {
  return EventTexts{TextOf(source, kept.date), TextOf(source, kept.place)};
}

}  // namespace

TextSpan SpanFrom(std::string& texts, size_t start) {
  constexpr size_t kMost = std::numeric_limits<uint32_t>::max();
  if (texts.size() > kMost) {
    texts.resize(start);
    return {};
  }
  return TextSpan{static_cast<uint32_t>(start), static_cast<uint32_t>(texts.size() - start)};
}

std::optional<WholeName> WholeNameOf(const GedcomSource& source, SubjectNumber subject) {
  if (subject.value == 0 || subject.value > source.names.size()) return std::nullopt;
  const KeptName& kept = source.names[subject.value - 1];
  return WholeName{TextOf(source, kept.given), TextOf(source, kept.surname),
                   TextOf(source, kept.suffix), kept.surname_first};
}

std::optional<PersonEvents> EventsOf(const GedcomSource& source, SubjectNumber subject) {
  if (subject.value == 0 || subject.value > source.events.size()) return std::nullopt;
  const KeptPersonEvents& kept = source.events[subject.value - 1];
  return PersonEvents{EventTextsOf(source, kept.birth), EventTextsOf(source, kept.christening),
                      EventTextsOf(source, kept.death)};
}

std::optional<EventTexts> MarriageEventsOf(const GedcomSource& source, uint16_t marriage) {
  if (marriage == 0 || marriage > source.marriages.size()) return std::nullopt;
  return EventTextsOf(source, source.marriages[marriage - 1]);
}
