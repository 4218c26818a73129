// zuzazo inspect: whether a dump's header is accepted, and the records the split would make.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "dump_format.h"
#include "options.h"

namespace zuzazo {

namespace {

const char* const kUsage =
    "usage: zuzazo inspect [DUMP] [--json]\n"
    "\n"
    "Tells whether the header of DUMP (a file, or an archive entry\n"
    "by name or number; default: the newest dump in the archive) is accepted\n"
    "and, if not, which condition fails; then one line per record that the split would make:\n"
    "number, directory entry, start and end offset, size, kind, rows, heading. Nothing is\n"
    "written. DUMP may be a pipe or /dev/stdin: it is read once, to its end. Exit statuses:\n"
    "'zuzazo --help' (3: there is no such file, 4: the header is not accepted).\n"
    "\n"
    "  --json                    the same as one JSON object\n";

const char* VerdictName(uZRControl::HeaderVerdict verdict) {
  using V = uZRControl::HeaderVerdict;
  switch (verdict) {
    case V::kAccepted: return "accepted";
    case V::kNoFile: return "no-file";
    case V::kTooShort: return "too-short";
    case V::kEntryBelowHeader: return "entry-below-header";
    case V::kByte0Zero: return "byte0-zero";
    case V::kEntry0NotAbove1024: return "entry0-not-above-1024";
    case V::kNoRecordEntry: return "no-record-entry";
  }
  return "unknown";
}

using uZRControl::HeadingText;
using uGlobal::JsonString;

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void PrintText(const std::string& path, const uZRControl::DumpDescription& dump, std::ostream& out) {
  out << "dump: " << path << " (" << dump.fileSize << " bytes)\n";
  if (dump.verdict != uZRControl::HeaderVerdict::kAccepted) {
    out << "header: not accepted: " << uZRControl::VerdictText(dump) << '\n';
    return;
  }
  out << "header: accepted, " << dump.records.size() << (dump.records.size() == 1 ? " record\n" : " records\n");
  if (dump.records.empty()) return;
  out << "record  entry     start       end      size  kind        rows  heading\n";
  for (const uZRControl::RecordDescription& record : dump.records) {
    out << "   " << uZRControl::RecordNumberText(record.number) << Padded(std::to_string(record.entry), 7)
        << Padded(std::to_string(record.start), 10) << Padded(std::to_string(record.end), 10)
        << Padded(std::to_string(record.size), 10) << "  ";
    std::string kind = uZRControl::RecordKindName(record.kind);
    kind.resize(10, ' ');
    out << kind << Padded(record.kind == uZRControl::RecordKind::kUnknown ? "-" : std::to_string(record.rows), 6)
        << "  " << Printable(HeadingText(record.heading)) << '\n';
    if (record.cut) out << "        the dump ends before this record's end\n";
    if (!record.problem.empty()) out << "        conversion: " << uGlobal::ErrorBoxText(record.problem) << '\n';
  }
}

void PrintJson(const std::string& path, const uZRControl::DumpDescription& dump, std::ostream& out) {
  const bool accepted = dump.verdict == uZRControl::HeaderVerdict::kAccepted;
  out << "{\"file\": " << JsonString(path) << ", \"size\": " << dump.fileSize
      << ", \"accepted\": " << (accepted ? "true" : "false")
      << ", \"verdict\": " << JsonString(VerdictName(dump.verdict));
  if (!accepted) {
    out << ", \"reason\": " << JsonString(uZRControl::VerdictText(dump));
  }
  out << ", \"records\": [";
  for (std::size_t i = 0; i < dump.records.size(); ++i) {
    const uZRControl::RecordDescription& record = dump.records[i];
    out << (i == 0 ? "\n" : ",\n") << "  {\"number\": " << record.number << ", \"entry\": " << record.entry
        << ", \"entryValue\": " << record.entryValue << ", \"start\": " << record.start
        << ", \"end\": " << record.end << ", \"size\": " << record.size
        << ", \"cut\": " << (record.cut ? "true" : "false")
        << ", \"kind\": " << JsonString(uZRControl::RecordKindName(record.kind))
        << ", \"typeByte\": " << (record.hasTypeByte ? std::to_string(record.typeByte) : "null")
        << ", \"heading\": " << JsonString(HeadingText(record.heading)) << ", \"rows\": " << record.rows
        << ", \"problem\": " << JsonString(record.problem) << "}";
  }
  out << (dump.records.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace

int RunInspect(const std::vector<std::string>& args, Console& console) {
  bool json = false;
  ArgParser parser(kUsage);
  parser.Flag("--json", &json);
  if (!parser.Parse(args)) {
    console.out << parser.Usage();
    return kExitOk;
  }
  parser.ExpectPositionals(0, 1, "DUMP");
  const std::string path =
      DumpNamedBy(parser.Positionals().empty() ? std::nullopt : std::optional<std::string>(parser.Positionals()[0]),
                  "inspect", console.err);
  if (path.empty()) {
    console.err << "zuzazo inspect: the archive holds no dump\n";
    return kExitNoDump;
  }

  const uZRControl::DumpDescription dump = uZRControl::DescribeDump(path);
  if (dump.verdict == uZRControl::HeaderVerdict::kNoFile) {
    console.err << "zuzazo inspect: there is no dump " << path << '\n';
    return kExitNoDump;
  }
  if (json) {
    PrintJson(path, dump, console.out);
  } else {
    PrintText(path, dump, console.out);
  }
  return dump.verdict == uZRControl::HeaderVerdict::kAccepted ? kExitOk : kExitNotAccepted;
}

}  // namespace zuzazo
