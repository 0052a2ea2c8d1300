#pragma once

#include "app/CommandLine.h"

// Runs what the command line asked for and returns the exit status: 0 for a run that went as
// asked, 1 for a bad level file, 2 for a bad command line or a file that cannot be read.
int runLeapling(const RunOptions& options);
