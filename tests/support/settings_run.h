// A settings reader (the command line, the installation file) run as the
// program runs it at start: on the default settings, with a started console
// (video mode 3) for its messages, noting how it ended the program if it did.
#pragma once

#include <functional>

#include "ui/console.h"
#include "settings/settings.h"

struct SettingsRun {
  Settings settings;
  Console console;
  bool ended = false;  // the reader ended the program
  int status = -1;     // with this exit status
};

SettingsRun RunOnDefaults(const std::function<void(Console&, Settings&)>& read);
