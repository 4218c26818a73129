// uMainFrm: the main window of the readout program.
#pragma once

#include "uGlobal.h"

class TMainFrm;
