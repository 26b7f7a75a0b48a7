// The signals that ask the program to end (SIGTERM from a logout or `kill`,
// SIGINT from a terminal's Ctrl+C, SIGHUP from a closed terminal) turned
// into bytes on a pipe: the handler only writes one byte (a self-pipe), the
// user-interface thread reads them when the pipe's read end is readable and
// ends the program as its user would.
//
// Open and close on the user-interface thread; the handler runs on any
// thread and touches nothing but the pipe's write end and errno.
#pragma once

// Installs the handlers for the three signals and returns the pipe's read
// end (non-blocking); -1 when the pipe or a handler could not be made (the
// signals keep their earlier dispositions then). A second open while one is
// open returns the same read end.
int OpenEndSignalPipe();

// The signals that arrived since the last call, drained from the read end:
// how many (0: none).
int TakeEndSignals(int fd);

// The earlier dispositions back and the pipe closed.
void CloseEndSignalPipe();
