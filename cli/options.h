// The command line's shared parts: the parser of a command's options (arg_parser.h), the settings
// of one run (run_settings.h), texts for the terminal (terminal_text.h) and the dump that a
// command names (dump_lookup.h).
#pragma once

#include "arg_parser.h"
#include "dump_lookup.h"
#include "run_settings.h"
#include "terminal_text.h"
