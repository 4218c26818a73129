// zuzazo inspect: whether a dump's header is accepted, and the records the split would make.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "cli_texts.h"
#include "dump_format.h"
#include "job_outcome.h"
#include "options.h"
#include "say.h"

namespace zuzazo {

namespace {

// Unlike the help of convert and read, this text is used alone, with nothing appended. It
// therefore has to describe --lang itself, although AddLanguageOption registers that option.
const uGlobal::Texts kUsage = {
    "Aufruf: zuzazo inspect [DUMP] [--json] [--lang de|en|fr]\n"
    "\n"
    "Sagt, ob der Kopf von DUMP (eine Datei oder ein Eintrag des Archivs mit Namen oder\n"
    "Nummer; ohne: der neueste Abzug im Archiv) angenommen wird und, wenn nicht, welche\n"
    "Bedingung fehlschlägt; dann eine Zeile je Datensatz, den die Aufteilung ergäbe: Nummer,\n"
    "Eintrag des Verzeichnisses, Anfang und Ende, Größe, Art, Zeilen, Überschrift. Nichts\n"
    "wird geschrieben. DUMP darf eine Pipe oder /dev/stdin sein: er wird einmal bis zu seinem\n"
    "Ende gelesen. Exit-Status: 'zuzazo --help' (3: keine solche Datei, 4: der Kopf wird\n"
    "nicht angenommen).\n"
    "\n"
    "  --json                    dasselbe als ein JSON-Objekt\n"
    "  --lang de|en|fr           Sprache der Ausgabe (ohne: die gespeicherte Fenster/Sprache,\n"
    "                            sonst LC_ALL, LC_MESSAGES oder LANG des Gebietsschemas)\n",
    "usage: zuzazo inspect [DUMP] [--json] [--lang de|en|fr]\n"
    "\n"
    "Tells whether the header of DUMP (a file, or an archive entry\n"
    "by name or number; default: the newest dump in the archive) is accepted\n"
    "and, if not, which condition fails; then one line per record that the split would make:\n"
    "number, directory entry, start and end offset, size, kind, rows, heading. Nothing is\n"
    "written. DUMP may be a pipe or /dev/stdin: it is read once, to its end. Exit statuses:\n"
    "'zuzazo --help' (3: there is no such file, 4: the header is not accepted).\n"
    "\n"
    "  --json                    the same as one JSON object\n"
    "  --lang de|en|fr           language of the output (default: the stored Fenster/Sprache,\n"
    "                            else the locale's LC_ALL, LC_MESSAGES or LANG)\n",
    "usage : zuzazo inspect [DUMP] [--json] [--lang de|en|fr]\n"
    "\n"
    "Dit si l'en-tête de DUMP (un fichier, ou une entrée de l'archive par son nom ou son\n"
    "numéro ; par défaut : le dump le plus récent de l'archive) est accepté et, sinon, quelle\n"
    "condition échoue ; puis une ligne par enregistrement que le découpage produirait :\n"
    "numéro, entrée du répertoire, début et fin, taille, type, lignes, titre. Rien n'est\n"
    "écrit. DUMP peut être un tube ou /dev/stdin : il est lu une fois, jusqu'à sa fin.\n"
    "Codes de sortie : 'zuzazo --help' (3 : pas de tel fichier, 4 : l'en-tête n'est pas\n"
    "accepté).\n"
    "\n"
    "  --json                    la même chose en un seul objet JSON\n"
    "  --lang de|en|fr           langue de la sortie (par défaut : la Fenster/Sprache\n"
    "                            enregistrée, sinon LC_ALL, LC_MESSAGES ou LANG de la locale)\n"};

// Fixed names for the "verdict" field of the JSON output. They do not follow the language of the
// run, so a program can compare them; renaming one changes the output format. PrintText words the
// verdict through SaidVerdict instead.
const char* VerdictName(uZRControl::HeaderVerdict verdict) {
  using V = uZRControl::HeaderVerdict;
  // There is no default branch, so a compiler that warns about unhandled enumerators can point
  // here when a verdict is added.
  switch (verdict) {
    case V::kAccepted: return "accepted";
    // RunInspect returns on kNoFile before it prints anything, so its JSON output does not contain
    // this name.
    case V::kNoFile: return "no-file";
    case V::kTooShort: return "too-short";
    case V::kEntryBelowHeader: return "entry-below-header";
    case V::kByte0Zero: return "byte0-zero";
    case V::kEntry0NotAbove1024: return "entry0-not-above-1024";
    case V::kNoRecordEntry: return "no-record-entry";
  }
  // Reached only by a value that none of the cases names.
  return "unknown";
}

using uZRControl::HeadingText;
using uGlobal::JsonString;

// text after blanks that make it width columns wide.
std::string Padded(std::string text, std::size_t width) {
  // Measured with Columns and not text.size(), because a UTF-8 word can have more bytes than it
  // takes columns on the screen.
  const std::size_t columns = Columns(text);
  // The comparison also guards the unsigned subtraction: 12 columns in a width of 10 would wrap to
  // a huge count. Such a text is returned whole and pushes the rest of its line to the right. "42"
  // in a width of 6 gets four blanks in front.
  if (columns < width) text.insert(0, width - columns, ' ');
  return text;
}

// text before blanks that make it width columns wide.
std::string LeftAligned(std::string text, std::size_t width) {
  const std::size_t columns = Columns(text);
  // Same guard as in Padded: a text that is already too wide is neither cut nor filled.
  if (columns < width) text.append(width - columns, ' ');
  return text;
}

// The heading of the list of records, and how wide its columns are: the numbers right-aligned
// under their word, the kind left-aligned, the record's heading last.
struct RecordColumns {
  // Widths in columns, shared by the heading line and the rows below it, which is what keeps the
  // two aligned.
  std::size_t record, entry, start, end, size, kind, rows;
  std::string heading;
};

// The widths depend on the words of the run's language, so they are worked out when the list is
// printed instead of being constants.
RecordColumns RecordColumnsOfRun() {
  // Eight words but only seven widths: the last word stands over the record's heading, which ends
  // the line and needs no filling.
  std::string w[8];
  for (int i = 0; i < 8; ++i) w[i] = Say(cli_words::kRecordColumnWords[i]);
  // Each column at least as wide as its word with a blank before it.
  RecordColumns c;
  // The number is the least width; a longer word widens its column. For the start column, a word
  // of 9 columns gives max(10, 9 + 1) = 10, one of 12 gives 13. The first column needs no extra
  // blank, as nothing stands before it. The template argument is spelled out because an int
  // literal and a std::size_t would not deduce to one type.
  c.record = std::max<std::size_t>(6, Columns(w[0]));
  c.entry = std::max<std::size_t>(7, Columns(w[1]) + 1);
  c.start = std::max<std::size_t>(10, Columns(w[2]) + 1);
  c.end = std::max<std::size_t>(10, Columns(w[3]) + 1);
  c.size = std::max<std::size_t>(10, Columns(w[4]) + 1);
  c.kind = std::max<std::size_t>(10, Columns(w[5]) + 1);
  c.rows = std::max<std::size_t>(6, Columns(w[6]) + 1);
  // Two blanks separate size from kind because size ends at its right edge and kind begins at its
  // left one; without them the two would touch. PrintText has to repeat this order and these gaps
  // for each row.
  c.heading = Padded(w[0], c.record) + Padded(w[1], c.entry) + Padded(w[2], c.start) + Padded(w[3], c.end) +
              Padded(w[4], c.size) + "  " + LeftAligned(w[5], c.kind) + Padded(w[6], c.rows) + "  " + w[7];
  return c;
}

// The kind of a record in the words of the run.
std::string KindText(uZRControl::RecordKind kind) {
  // kUnknown shares the return after the switch with any value outside the enumeration, so the
  // function has a word for every input.
  switch (kind) {
    case uZRControl::RecordKind::kDevice: return Say(cli_words::kDevice);
    case uZRControl::RecordKind::kDiagnosis: return Say(cli_words::kDiagnosis);
    case uZRControl::RecordKind::kUnknown: break;
  }
  return Say(cli_words::kUnknown);
}

// Prints from the general to the particular and stops early: file and size, a note on excess
// length, the verdict, the count, then the table. A rejected header ends the output after its
// reason, an accepted one without records after the count.
void PrintText(const std::string& path, const uZRControl::DumpDescription& dump, std::ostream& out) {
  out << Say(cli_words::kDumpAndSize, {path, std::to_string(dump.fileSize)}) << '\n';
  // Only a note: a dump that is longer than the largest size still goes through the verdict and
  // the list below.
  if (dump.longer) {
    out << Say(cli_words::kLongerThanADumpCounted, {std::to_string(uZRControl::kLargestDump)}) << '\n';
  }
  if (dump.verdict != uZRControl::HeaderVerdict::kAccepted) {
    out << Say(cli_words::kHeaderNotAccepted, {SaidVerdict(dump)}) << '\n';
    return;
  }
  const std::string count = std::to_string(dump.records.size());
  // The singular is for exactly one record; zero takes the plural text.
  out << (dump.records.size() == 1 ? Say(cli_words::kHeaderAcceptedRecord, {count})
                                   : Say(cli_words::kHeaderAcceptedRecords, {count}))
      << '\n';
  // Without records there is no table, so its heading line is left out too.
  if (dump.records.empty()) return;
  const RecordColumns c = RecordColumnsOfRun();
  out << c.heading << '\n';
  for (const uZRControl::RecordDescription& record : dump.records) {
    // The cells follow the order of RecordColumns::heading. A record of unknown kind shows "-" for
    // its rows, so that it is not taken for a counted table; PrintJson writes the number in that
    // case as well. The heading comes from the dump and passes through Printable before it reaches
    // the terminal.
    out << Padded(uZRControl::RecordNumberText(record.number), c.record) << Padded(std::to_string(record.entry), c.entry)
        << Padded(std::to_string(record.start), c.start) << Padded(std::to_string(record.end), c.end)
        << Padded(std::to_string(record.size), c.size) << "  " << LeftAligned(KindText(record.kind), c.kind)
        << Padded(record.kind == uZRControl::RecordKind::kUnknown ? "-" : std::to_string(record.rows), c.rows)
        << "  " << Printable(HeadingText(record.heading)) << '\n';
    // Notes go on indented lines below the row and leave the columns alone. A record can have both
    // this note and the next.
    if (record.cut) {
      out << "        " << Say(cli_words::kDumpEndsBeforeThisRecord) << '\n';
    }
    if (!record.problem.empty()) {
      out << "        " << Say(cli_words::kConversionNote, {uGlobal::ErrorBoxText(record.problem)}) << '\n';
    }
  }
}

// The object is put together by hand: text values go through JsonString, which supplies the
// quotes, while numbers, booleans and null are written bare. A new text field has to go through it
// as well.
void PrintJson(const std::string& path, const uZRControl::DumpDescription& dump, std::ostream& out) {
  const bool accepted = dump.verdict == uZRControl::HeaderVerdict::kAccepted;
  out << "{\"file\": " << JsonString(path) << ", \"size\": " << dump.fileSize
      << ", \"longer\": " << (dump.longer ? "true" : "false")
      << ", \"accepted\": " << (accepted ? "true" : "false")
      << ", \"verdict\": " << JsonString(VerdictName(dump.verdict));
  // The key "reason" is present only for a header that is not accepted, so a reader has to treat
  // it as optional.
  if (!accepted) {
    out << ", \"reason\": " << JsonString(uZRControl::VerdictText(dump));
  }
  // Written for a rejected header too, with whatever dump.records holds, so the key can be relied
  // on.
  out << ", \"records\": [";
  for (std::size_t i = 0; i < dump.records.size(); ++i) {
    const uZRControl::RecordDescription& record = dump.records[i];
    // The separator comes before each element, which avoids a comma after the last: the first
    // record is preceded by a line break, later ones by a comma and a line break. "typeByte" is
    // null when the record has no such byte, which keeps that case apart from a byte of value 0.
    out << (i == 0 ? "\n" : ",\n") << "  {\"number\": " << record.number << ", \"entry\": " << record.entry
        << ", \"entryValue\": " << record.entryValue << ", \"start\": " << record.start
        << ", \"end\": " << record.end << ", \"size\": " << record.size
        << ", \"cut\": " << (record.cut ? "true" : "false")
        << ", \"kind\": " << JsonString(uZRControl::RecordKindName(record.kind))
        << ", \"typeByte\": " << (record.hasTypeByte ? std::to_string(record.typeByte) : "null")
        << ", \"heading\": " << JsonString(HeadingText(record.heading)) << ", \"rows\": " << record.rows
        << ", \"problem\": " << JsonString(record.problem) << "}";
  }
  // An empty list closes on the same line as "[]}"; otherwise the bracket gets a line of its own.
  out << (dump.records.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace

// The status tells three ends apart: kExitNoDump when there is nothing to describe,
// kExitNotAccepted for a dump whose header fails, kExitOk for an accepted header or a request for
// help.
int RunInspect(const std::vector<std::string>& args, Console& console, const Platform& platform) {
  bool json = false;
  ArgParser parser(Say(kUsage));
  parser.Flag("--json", &json);
  // Only the language option is registered on it; no settings are loaded and no job is run here.
  RunOptions options;
  AddLanguageOption(parser, options);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  // Has to come before Positionals()[0] is read: it limits the command to at most one name.
  parser.ExpectPositionals(0, 1, "DUMP");
  // No argument is passed on as nullopt, which stands for the newest dump in the archive. The
  // other branch names its optional type explicitly because nullopt and a plain string have no
  // common type.
  const std::string path =
      DumpNamedBy(parser.Positionals().empty() ? std::nullopt : std::optional<std::string>(parser.Positionals()[0]),
                  "inspect", platform, console.err);
  // An empty path means that the archive had no dump to offer, so there is no file name for the
  // message.
  if (path.empty()) {
    console.err << "zuzazo inspect: " << Say(cli_words::kArchiveHoldsNoDump) << '\n';
    return kExitNoDump;
  }

  // Called once, with both printers working from its result: the dump may be a pipe, and a second
  // reading would find it already drained.
  const uZRControl::DumpDescription dump = uZRControl::DescribeDump(path);
  // Tested before the choice of format, so a missing file leaves standard output empty even with
  // --json.
  if (dump.verdict == uZRControl::HeaderVerdict::kNoFile) {
    console.err << "zuzazo inspect: " << Say(cli_words::kThereIsNoDump, {path}) << '\n';
    return kExitNoDump;
  }
  if (json) {
    PrintJson(path, dump, console.out);
  } else {
    PrintText(path, dump, console.out);
  }
  // A rejected header has been described in full by now; the status still reports it, so a script
  // need not read the output.
  return dump.verdict == uZRControl::HeaderVerdict::kAccepted ? kExitOk : kExitNotAccepted;
}

}  // namespace zuzazo
