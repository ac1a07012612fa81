#pragma once

// The floor of a data file's load, which no load can beat: the file read chunk by chunk into one
// reused buffer, deciphered and its line ends and "#" counted 32 bytes at a time, with no grid
// made of it. Meant for a fresh child process; prints "<nanoseconds> <line ends> <#>" on stdout
// and returns the process's exit code.
int loadFloorOnce(const char *path);
