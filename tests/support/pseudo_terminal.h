// A pseudo-terminal for tests that put standard input or output on a real
// terminal: the test works the master side, the code under test the slave.
#pragma once

// Opens a master and its slave (both without becoming the controlling
// terminal). False, with both -1, when the system offers no pseudo-terminal;
// true with `slave` -1 when the slave cannot be opened.
bool OpenPseudoTerminal(int& master, int& slave);
