/*
 * Opens a pseudo-terminal pair in the order the system requires: the master is granted and
 * unlocked before its slave is opened.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

bool OpenPseudoTerminal(int& master, int& slave) {
  slave = -1;
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return false;
  if (grantpt(master) != 0 || unlockpt(master) != 0) {
    close(master);
    master = -1;
    return false;
  }
  slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  return true;
}
