// The unit's shared state: the dump directory and the list of record files.
#include "uZRControl.h"

namespace uZRControl {

uGlobal::CheckedArray<uint32_t, 301> DumpDirectory;
std::vector<std::string> RecordFiles;

}  // namespace uZRControl
