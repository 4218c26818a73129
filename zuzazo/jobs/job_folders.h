// The job folders that earlier runs left behind: the bytes of a readout that never ended are
// archived, and folders kept after an error go once the archive holds their dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace uZRControl {

// A readout that an earlier run began and never ended (the reader killed, the machine without
// power), as a later run found it in its job folder.
struct InterruptedReadout {
  uint64_t size = 0;      // bytes it had received
  std::string time;       // when its last byte came, "2027-01-04T02:15:00Z"
  std::string dumpFile;   // the archive's dump that holds them now (stored now, or before the
                          // run was killed); empty when the archive could not take them
  std::string jobFolder;  // the archive could not take them: the folder where they stay
  std::string error;      // why not (the error's text and its file)
};

// The note lines a readout writes beside its job folder as it goes (JobFolder::Note), for the
// run that finds the folder after it was killed.
inline constexpr const char* kNoteRead = "read";          // first line: the job is a readout
inline constexpr const char* kNoteReceived = "received";  // the reception ended
inline constexpr const char* kNoteArchived = "archived";  // "archived SHA256": the archive holds it
inline constexpr const char* kNoteDone = "done";          // its sidecar tells what became of it

// Looks at every job folder in jobFolders that no running job holds, before a job begins:
//  - a readout's folder whose job never ended: what its dump holds is stored in the archive in
//    archiveFolder (capped at keep entries) as an interrupted readout, with the time its last
//    byte came and its size, and the folder goes; a dump that the archive holds already (the
//    run was killed while it converted) is marked interrupted in its sidecar instead. A folder
//    whose bytes the archive cannot take stays, and is found again by the next run;
//  - a converting job's folder whose job never ended goes: its dump is the user's file or the
//    archive's;
//  - a folder that its job kept after an error goes once it is older than a day and the
//    archive holds its dump: the archived dump is read again and must have the digest, never on
//    the sidecar's word alone. One that holds the only copy of its dump stays.
// The partial copies that a killed run left in the archive go as well. Nothing of this ever
// stops a job: a folder or an archive that cannot be read keeps what it holds.
std::vector<InterruptedReadout> TidyJobFolders(const std::string& jobFolders, const std::string& archiveFolder,
                                               int32_t keep);

// The one line that tells of the interrupted readouts found, in language (1 German, 2 English,
// 3 French): each one's size, the time its last byte came, and where its bytes are now. Empty
// when none was found, and for a language without texts.
std::string InterruptedReadoutsLine(int32_t language, const std::vector<InterruptedReadout>& found);

}  // namespace uZRControl
