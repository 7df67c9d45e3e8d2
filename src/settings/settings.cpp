/*
 * Resets the settings to their defaults and, once the database's kind is known, fills in Repeats
 * and Undated where still unset.
 */
#include "settings/settings.h"

void LoadDefaults(Settings& settings) { settings = Settings{}; }

void SettleDatabaseDefaults(Settings& settings, bool gedcom) {
  if (settings.Repeats == kRepeatUnset) settings.Repeats = gedcom ? kRepeatOnce : kRepeatAll;
  if (settings.Undated == kUndatedUnset)
    settings.Undated = gedcom ? kUndatedJoined : kUndatedApart;
}
