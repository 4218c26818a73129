// Tests of the output folder's check: what keeps the tables out of a folder is found before a
// readout waits for the logger, and told with what to do, in each language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files.h"
#include "output_folder.h"
#include "sandbox.h"

namespace {

using uGlobal::CheckOutputFolder;
using uGlobal::FolderProblem;

// Adds nothing to the sandbox but a suite name of its own; the tests build their paths with the
// folder_ they inherit from it.
class OutputFolder : public zrtest::Sandbox {};

TEST_F(OutputFolder, FindsWhatKeepsTheTablesOut) {
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the checks look at it.
  std::ofstream(folder_.File("plain.txt")) << "a file, no folder";
  const std::string sep(1, uGlobal::PathSeparator());
  const struct {
    const char* name;
    std::string fileName;
    FolderProblem problem;
    std::string folder;
  } cases[] = {
      {"a folder that is there", folder_.File("M.txt"), FolderProblem::kNone, folder_.File("")},
      {"a bare name: the current folder", "M.txt", FolderProblem::kNone, "."},
      {"a missing folder", folder_.File("missing") + sep + "M.txt", FolderProblem::kMissing,
       folder_.File("missing") + sep},
      {"a folder below a missing one", folder_.File("a") + sep + "b" + sep + "M.txt", FolderProblem::kMissing,
       folder_.File("a") + sep + "b" + sep},
      {"a file where the folder should be", folder_.File("plain.txt") + sep + "M.txt", FolderProblem::kNotAFolder,
       folder_.File("plain.txt") + sep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected folder is the file name cut after its last separator, which stays:
    // "missing/M.txt" gives "missing/". A bare "M.txt" has no separator and gives "." instead.
    // With two levels missing, the whole "a/b/" is reported, not just the first absent parent.
    const uGlobal::FolderCheck check = CheckOutputFolder(c.fileName);
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_EQ(check.folder, c.folder);
  }
  // The look leaves nothing behind.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(uGlobal::PathOf(folder_.File("")))) {
    (void)entry;
    ++entries;
  }
  // The one entry is plain.txt. A probe file left in the sandbox folder, or a "missing" or "a"
  // folder created by the check, would raise the count.
  EXPECT_EQ(entries, 1u);
}

// A folder the file system refuses to write in, even to root: sysfs (where there is one).
TEST_F(OutputFolder, AFolderThatTakesNoFileIsNotWritable) {
  // The skip returns from the test, so the expectations below run only where that folder exists.
  if (!std::filesystem::is_directory("/sys/kernel")) GTEST_SKIP() << "no sysfs here";
  const uGlobal::FolderCheck check = CheckOutputFolder("/sys/kernel/M.txt");
  EXPECT_EQ(check.problem, FolderProblem::kNotWritable);
  // Any nonzero code will do, since the system's reason for refusing the file can differ between
  // machines.
  EXPECT_NE(check.osError, 0);
}

// The checks are filled in by hand, so none of these paths has to exist. The system error is
// printed for kOther (1234, 5) but not for kNotWritable, where 30 stays out of the text. Language
// 7 gets the German wording, and kNone gives an empty text.
TEST(OutputFolderText, SaysWhatToDoInEachLanguage) {
  const struct {
    int32_t language;
    uGlobal::FolderCheck check;
    const char* text;
  } cases[] = {
      {1, {"/daten/", FolderProblem::kMissing, 0},
       "Der Ordner /daten/ existiert nicht: legen Sie ihn an oder wählen Sie einen anderen, bevor Sie auslesen."},
      {2, {"/daten/", FolderProblem::kMissing, 0},
       "The folder /daten/ does not exist: create it or choose another before the readout."},
      {3, {"/daten/", FolderProblem::kMissing, 0},
       "Le dossier /daten/ n'existe pas : créez-le ou choisissez-en un autre avant la lecture."},
      {2, {"/etc/passwd/", FolderProblem::kNotAFolder, 0}, "/etc/passwd/ is no folder: choose a folder for the tables."},
      {1, {"/mnt/cd/", FolderProblem::kNotWritable, 30},
       "In den Ordner /mnt/cd/ lässt sich nicht schreiben: wählen Sie einen anderen, oder lassen Sie sich das "
       "Schreibrecht geben."},
      {3, {"/x/", FolderProblem::kOther, 1234}, "Impossible d'écrire dans le dossier /x/ : erreur système 1234."},
      {7, {"/x/", FolderProblem::kOther, 5}, "In den Ordner /x/ lässt sich nicht schreiben: Systemfehler 5."},
      {2, {".", FolderProblem::kNone, 0}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(uGlobal::FolderProblemText(c.language, c.check), c.text);
  }
}

}  // namespace
