// The dump that a command's DUMP argument names.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform.h"

namespace zuzazo {

// The dump that a command's DUMP argument names: a file (or device, or FIFO) of that name,
// else the archive entry of that name or number, else the name itself (the command then
// finds no such dump). Without one, the newest dump in the archive; "" when it is empty. The
// archive is the platform's.
// A file that bears the name or number of an entry is taken, and err says so, with the path
// of the entry's dump, which names it without doubt ("zuzazo COMMAND: ...").
std::string DumpNamedBy(const std::optional<std::string>& given, const char* command, const Platform& platform,
                        std::ostream& err);

}  // namespace zuzazo
