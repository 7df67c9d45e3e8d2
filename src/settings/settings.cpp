/*
 * Assigning a fresh record drops everything an earlier source had set.
 */
#include "settings/settings.h"

void LoadDefaults(Settings& settings) { settings = Settings{}; }
