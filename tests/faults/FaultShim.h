// The fault shim: a library preloaded (LD_PRELOAD) into a test process that stands between
// the program and the C library's file calls. While a folder is watched, every call that
// creates, writes, syncs, changes, closes or renames something in that folder is counted
// and logged; one chosen call can be made to fail with a chosen errno, for real: the call
// is not made (a close is made, then reported failed, as the kernel frees the descriptor
// whatever close returns).
//
// The test binary does not link the shim: it finds these functions with dlsym, and runs
// itself again with the shim preloaded when they are missing.
#pragma once

extern "C" {

// Starts counting the calls that touch `folder` (an absolute path) and its entries, from 1;
// call number `failAt` fails with `error` (0: none fails). Clears the log.
void lirvan_fault_start(const char* folder, long failAt, int error);

// Stops counting; gives how many calls were counted.
long lirvan_fault_stop();

// Call `i` (from 0) of the last count, as "kind\tobject\tpath\ttarget": kind is the call
// (create, open, write, fsync, fchmod, fchown, close, rename, ...), object "file",
// "folder" or "input" (a file opened for reading only), path the file the call acts on,
// target a rename's or link's destination.
// Valid until the next start; null past the end.
const char* lirvan_fault_call(long i);

// Whether the chosen call was reached and made to fail.
int lirvan_fault_injected();
}
