// The check of a job's output folder before it begins: the folder is there and takes files.
#pragma once

#include <cstdint>
#include <string>

namespace uGlobal {

// What keeps a job from writing its tables into the folder of a file name.
enum class FolderProblem {
  kNone,
  kMissing,      // the folder does not exist
  kNotAFolder,   // the name is taken by something that is no folder
  kNotWritable,  // the user may not create files there (rights, a read-only medium)
  kOther,        // another OS error; osError tells
};

struct FolderCheck {
  std::string folder;  // the folder looked at, as shown to the user ("." for the current one)
  FolderProblem problem = FolderProblem::kNone;
  int osError = 0;     // with kNotWritable or kOther: the OS error of the failing call
};

// Looks whether the tables named after fileName could be written: its folder (the current one
// when the name has none) exists, is a folder, and takes a new entry (made and removed at
// once, so that rights, a read-only medium and a full folder all count). Never raises.
FolderCheck CheckOutputFolder(const std::string& fileName);

// What the user is told about a problem, with what to do about it, in language (1 German,
// 2 English, 3 French; German for any other); empty for kNone. beforeReadout: the check comes
// before a readout's wait (else before a conversion or a report).
std::string FolderProblemText(int32_t language, const FolderCheck& check, bool beforeReadout = true);

}  // namespace uGlobal
