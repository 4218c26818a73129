// The main window of the readout program.
#include "uMainFrm.h"
