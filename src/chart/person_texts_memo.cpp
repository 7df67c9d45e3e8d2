/*
 * Keeps persons' texts in a table with one slot for each remainder modulo 1024, so subjects 5 and
 * 1029 compete for slot 5.
 */
#include "chart/person_texts_memo.h"

const PersonTexts& MemoPersonTexts(PersonTextsMemo& memo, const Database& db,
                                   const GedcomSource& source, SubjectNumber subject,
                                   uint32_t line, SubjectRecord& record, PersonTexts& spare) {
  PersonTextsMemo::Entry& entry = memo.entries[subject.value % PersonTextsMemo::kEntries];
  if (subject.value != 0 && entry.subject == subject.value) {
    entry.used_on = line;
    return entry.texts;
  }
  // Overwriting a slot this line has used would change texts the caller still refers to.
  if (subject.value == 0 || entry.used_on == line) {
    ReadPersonTexts(db, source, subject, record, spare);
    return spare;
  }
  ReadPersonTexts(db, source, subject, record, entry.texts);
  entry.subject = subject.value;
  entry.used_on = line;
  return entry.texts;
}
