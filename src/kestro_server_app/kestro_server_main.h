#pragma once

// The whole life of the server process: installs the crash reporting and the
// main thread's event dispatcher, builds the application, runs its event loop
// under the execution monitor and tears it down. Returns the process exit
// code: the event loop's, or 1 when an exception escaped it.
int kestroServerMain(int argc, char **argv);
