// Tests of the line that ends a job in the window, and of the words beside a failed job's box.
#include <gtest/gtest.h>

#include <string>

#include "uZRControl.h"

namespace {

using uZRControl::DumpHeader;
using uZRControl::HeaderVerdict;
using uZRControl::JobEndLine;
using uZRControl::JobOutcome;
using uZRControl::JobResult;

// Jobs built with this path also have a received byte count above 0, those with kGiven have 0.
// That pairing separates a reception from a file the user named, and the expected wording follows
// it: "die empfangenen 126 Bytes" against "The file ... stays as it was".
const std::string kArchived = "C:\\Users\\u\\AppData\\Local\\Vazorevuviz\\Archiv\\20261216-213000-COM5.dat";
const std::string kGiven = "C:\\Daten\\alt.bin";

// A job as its fields say; the header announces announced bytes when not 0.
JobResult Job(JobOutcome outcome, uint32_t received, const std::string& dump, uint32_t announced = 0) {
  JobResult job;
  job.outcome = outcome;
  job.bytesReceived = received;
  job.dumpFile = dump;
  // Accepted is the starting point, so rows about a refused dump must set their own verdict
  // through With.
  job.header.verdict = HeaderVerdict::kAccepted;
  // With announced at 0 the header entries stay as JobResult makes them, which suits the rows
  // whose expected line quotes no announced size.
  if (announced > 0) {
    // 1025 is the lowest entry 0 that lies above the 1024 bytes of the header.
    job.header.entries[0] = 1025;
    // The size that the expected line quotes. With 1741 here and a dumpSize of 8572, the line must
    // name 8572 - 1741 = 6831 bytes beyond it; with a dumpSize of 1741 it must name none.
    job.header.entries[2] = announced;
  }
  return job;
}

// Takes the job by value and returns the changed copy, so a table row can set further fields
// within one expression. The parameter is a plain function pointer, so the lambdas handed in must
// capture nothing.
JobResult With(JobResult job, void (*change)(JobResult&)) {
  change(job);
  return job;
}

// Each row fixes the whole sentence: first what ended the job, then what was written, then where
// the dump stays. For a cut dump the opening depends on the flags: userBreak and lineLost each
// have their own, and with neither set a received count above 0 gives the logger's silence, 0 the
// file's end. The whole records run up to cutRecord - 1: 2 gives "000 bis 001", 1 gives "000 to
// 000", and 0 says that no whole record lies before the cut.
TEST(JobEndLine, SaysWhatHappenedAndWhatWasWrittenOrKept) {
  const struct {
    const char* name;
    // 1 is German, 2 English, 3 French. A language without texts, such as 0, must give an empty
    // line.
    int32_t language;
    JobResult job;
    // A std::string, as many rows join kArchived or kGiven into the text at run time and the row
    // has to own the result.
    std::string line;
  } cases[] = {
      {"a success", 1, With(Job(JobOutcome::kDone, 1741, kArchived, 1741), [](JobResult& j) { j.dumpSize = 1741; }),
       "Übertragung beendet."},
      {"two transmissions back to back: the bytes beyond the announced size are named", 1,
       With(Job(JobOutcome::kDone, 8572, kArchived, 1741), [](JobResult& j) { j.dumpSize = 8572; }),
       "Übertragung beendet. Es kamen 8572 Bytes, der Abzug kündigt 1741 an: die 6831 Bytes dahinter wurden nicht "
       "umgewandelt und bleiben im Abzug in " + kArchived + "."},
      {"the same in English", 2,
       With(Job(JobOutcome::kDone, 8572, kArchived, 1741), [](JobResult& j) { j.dumpSize = 8572; }),
       "Transfer finished. 8572 bytes came, the dump announces 1741: the 6831 bytes beyond it were not converted "
       "and stay in the dump in " + kArchived + "."},
      {"nothing came", 1, Job(JobOutcome::kTimeOut, 0, ""),
       "Timeaus-Fehler. Vom Logger kam binnen 30 s kein Byte; es wurde nichts geschrieben."},
      {"the line hung up before a byte", 2, With(Job(JobOutcome::kLineLost, 0, ""), [](JobResult& j) { j.lineLost = true; }),
       "Connection to the logger lost: the line has gone. No byte had come; nothing was written."},
      {"Esc before a byte", 3, With(Job(JobOutcome::kUserBreak, 0, ""), [](JobResult& j) { j.userBreak = true; }),
       "Interruption utilisateur. Aucun octet n'était venu ; rien n'a été écrit."},
      {"126 bytes, shorter than a header", 1,
       With(Job(JobOutcome::kNotAccepted, 126, kArchived), [](JobResult& j) { j.header.verdict = HeaderVerdict::kTooShort; }),
       "Die empfangenen 126 Bytes sind kein Abzug des Datenloggers: kürzer als die 1024 Bytes des Kopfes. Es wurde "
       "keine Tabelle geschrieben; die Bytes bleiben in " + kArchived + "."},
      {"a file that is no dump", 2,
       With(Job(JobOutcome::kNotAccepted, 0, kGiven), [](JobResult& j) { j.header.verdict = HeaderVerdict::kByte0Zero; }),
       "The file " + kGiven + " is no dump of the data logger: byte 0 of the header is 0. No table was written; the "
       "file stays as it was."},
      {"a file whose header names no record", 3,
       With(Job(JobOutcome::kNotAccepted, 0, kGiven), [](JobResult& j) { j.header.verdict = HeaderVerdict::kNoRecordEntry; }),
       "Le fichier " + kGiven + " n'est pas un dump de l'enregistreur : les entrées 1 à 299 de l'en-tête sont "
       "toutes vides. Aucune table n'a été écrite ; le fichier reste tel quel."},
      {"Esc inside a record", 1,
       With(Job(JobOutcome::kCut, 1500, kArchived), [](JobResult& j) { j.userBreak = true; j.cutRecord = 0; }),
       "Abbruch durch Benutzer. Der Abzug bricht in Datensatz 000 ab. Davor liegt kein ganzer Datensatz: keine "
       "Tabelle geschrieben. Der Abzug bleibt in " + kArchived + "."},
      {"a logger that went silent inside a record", 1,
       With(Job(JobOutcome::kCut, 1500, kArchived), [](JobResult& j) { j.cutRecord = 2; }),
       "Der Logger sendete 2 s lang nichts mehr, mitten im Abzug. Der Abzug bricht in Datensatz 002 ab. Die Tabellen "
       "der ganzen Datensätze 000 bis 001 davor sind geschrieben. Der Abzug bleibt in " + kArchived + "."},
      {"a line that hung up inside a record", 2,
       With(Job(JobOutcome::kCut, 1500, kArchived), [](JobResult& j) { j.lineLost = true; j.cutRecord = 1; }),
       "Connection to the logger lost: the line has gone. The dump is cut in record 001. The tables of the whole "
       "records 000 to 000 before it are written. The dump is kept in " + kArchived + "."},
      {"a file that ends inside a record", 1,
       With(Job(JobOutcome::kCut, 0, kGiven), [](JobResult& j) { j.cutRecord = 0; }),
       "Die Datei endet mitten im Abzug. Der Abzug bricht in Datensatz 000 ab. Davor liegt kein ganzer Datensatz: "
       "keine Tabelle geschrieben. Der Abzug bleibt in " + kGiven + "."},
      {"an empty archive", 1, Job(JobOutcome::kNoData, 0, ""),
       "Kein Abzug zum Umwandeln gefunden; es wurde nichts geschrieben."},
      {"a language without texts", 0, Job(JobOutcome::kTimeOut, 0, ""), ""},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message; EXPECT_EQ does not stop the loop, so the rows after a
    // failed one are still checked.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JobEndLine(c.language, c.job), c.line);
  }
}

TEST(JobEndLine, RecordlessDumpAndUnopenedPortSayWhatTheirOwnLinesSay) {
  // 1024 bytes are the header alone, so no record can follow.
  JobResult empty = Job(JobOutcome::kNoRecords, 1024, kArchived);
  // Compared with OutcomeLine instead of a literal, so that both functions must keep the same
  // words for a dump without records.
  EXPECT_EQ(JobEndLine(1, empty), uZRControl::OutcomeLine(1, empty));
  JobResult closed = Job(JobOutcome::kPortNotOpened, 0, "");
  // Job() leaves portFailure unset, so it is filled in here; the expected line takes the port's
  // name and the fault from it.
  closed.portFailure = {"COM200", uZRControl::PortFault::kNotPresent, 2, {}};
  EXPECT_EQ(JobEndLine(1, closed), "COM200 lässt sich nicht öffnen: nicht vorhanden.");
}

TEST(JobErrorExplanation, HeaderThatIsNoDumpIsWordedBesideTheSystemsText) {
  // Entry 7 and its value 1000 reach the expected text from this error. The job's own verdict
  // cannot supply them, since Job() left it at kAccepted.
  const uZRControl::EEntryInsideHeader inside(7, 1000, uZRControl::DumpHeader{});
  const JobResult received = Job(JobOutcome::kNoData, 8572, kArchived);
  EXPECT_EQ(uZRControl::JobErrorExplanation(1, inside, received),
            "Die empfangenen 8572 Bytes sind kein Abzug des Datenloggers: Eintrag 7 des Kopfes ist 1000 und zeigt in "
            "den Kopf (1 bis 1023). Es wurde keine Tabelle geschrieben; die Bytes bleiben in " + kArchived + ".");
  // The same error with no byte received: the text now speaks of the file by its path and says
  // that it stays as it was, where the case above counts the received bytes.
  EXPECT_EQ(uZRControl::JobErrorExplanation(2, inside, Job(JobOutcome::kNoData, 0, kGiven)),
            "The file " + kGiven + " is no dump of the data logger: entry 7 of the header is 1000 and points into "
            "the header (1 to 1023). No table was written; the file stays as it was.");
  // Other errors need no more words than their own.
  EXPECT_EQ(uZRControl::JobErrorExplanation(1, uGlobal::ERangeError(), received), "");
  // Even the error that has an explanation gives an empty one in a language without texts.
  EXPECT_EQ(uZRControl::JobErrorExplanation(0, inside, received), "");
}

}  // namespace
