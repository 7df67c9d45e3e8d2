#include "database/gedcom_source.h"

namespace {

template <typename Table>
const typename Table::value_type* At(const Table& table, uint16_t number) {
  if (number == 0 || number > table.size()) return nullptr;
  return &table[number - 1];
}

}  // namespace

const WholeName* WholeNameOf(const GedcomSource& source, SubjectNumber subject) {
  return At(source.names, subject.value);
}

const PersonEvents* EventsOf(const GedcomSource& source, SubjectNumber subject) {
  return At(source.events, subject.value);
}

const EventTexts* MarriageEventsOf(const GedcomSource& source, uint16_t marriage) {
  return At(source.marriages, marriage);
}
