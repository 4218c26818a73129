// Conversion of one record file into its text table, written once and renamed into place.
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "dump_format.h"
#include "record_rows.h"
#include "uZRControl.h"
#include "value_text.h"

namespace uZRControl {

// The data part of the record being converted, and the values of the row being written.
// Both exist once, so one conversion runs at a time.
DataPartBuffer RecordBuffer;
RowValueTable RowValues;

namespace {

using uGlobal::InputFile;
using uGlobal::OutputFile;

const uGlobal::Texts kDeviceCaption = {"Datensatz: orvi ZR", "record: orvi ZR", "mémoriser : orvi ZR"};
const uGlobal::Texts kDiagnosisCaption = {"Datensatz: Diagnose", "record: diagnosis", "mémoriser : diagnostic"};
const uGlobal::Texts kUnknownCaption = {"Gerät: unbekannt", "device: unknown", "appareil : inconnu"};

// Where the converted text goes: straight into a file (the scratch text), or through the
// decimal-character pass into the table, so that the table is written once.
class TextSink {
 public:
  TextSink(OutputFile& file, uGlobal::DecimalCharWriter<OutputFile>* pass) : file_(file), pass_(pass) {}
  void Write(const void* data, std::size_t size) {
    if (pass_) {
      pass_->Put(static_cast<const uint8_t*>(data), size);
    } else {
      file_.Write(data, size);
    }
  }
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }

 private:
  OutputFile& file_;
  uGlobal::DecimalCharWriter<OutputFile>* pass_;
};

// The state of the conversion in progress, shared by its steps.
struct Conversion {
  Conversion(InputFile& r, TextSink& t) : record(r), text(t) {}
  InputFile& record;
  TextSink& text;
  int64_t fileSize = 0;
  int64_t byteCount = 0;
  std::string heading;
  std::string separator;  // FieldSeparator as Windows-1252

  uint8_t ReadCounted() {
    const uint8_t b = record.ReadByte();
    ++byteCount;
    return b;
  }
};

int Language() { return uGlobal::MainFrm ? uGlobal::MainFrm->Language : 0; }

// The heading as it stands, then the caption of the record's kind (none for a language
// without texts).
void WriteHeadingAndCaption(Conversion& c, const uGlobal::Texts& caption) {
  c.text.Write(c.heading);
  if (const char* line = uGlobal::ByLanguage(Language(), caption)) {
    c.text.Write(uGlobal::Utf8ToCp1252(line));
    c.text.Write("\r\n", 2);
  }
}

// The value texts of values[0] to values[count - 1], separator between two of them.
void AppendRowValues(std::string& out, const RowValueTable& values, std::size_t count,
                     const uGlobal::CheckedArray<uint8_t, 21>& decimals, const std::string& separator) {
  for (std::size_t j = 0; j < count; ++j) {
    AppendValueText(out, values[j], decimals[j]);
    if (j + 1 < count) out += separator;
  }
}

void ConvertRecordRows(Conversion& c, RecordKind kind) {
  if (kind == RecordKind::kDiagnosis) SkipDiagnosisLine([&c] { return c.ReadCounted(); });

  RecordBuffer.Fill(0);
  // The data part in pieces: at least one byte (reading past the end is an error), at most
  // what the buffer holds; a byte beyond its last index is a range error, as it would be
  // byte by byte.
  uint32_t storeIndex = 0;
  RecordBuffer[storeIndex++] = c.ReadCounted();
  while (c.byteCount < c.fileSize) {
    const int64_t left = c.fileSize - c.byteCount;
    const std::size_t room = RecordBuffer.size() - storeIndex;
    if (room == 0) (void)RecordBuffer[storeIndex];  // the 500002nd byte
    const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(room)));
    const std::size_t got = c.record.Read(RecordBuffer.data() + storeIndex, want);
    if (got == 0) throw uGlobal::EInOutError(uGlobal::EInOutError::kReadPastEnd);
    storeIndex += static_cast<uint32_t>(got);
    c.byteCount += static_cast<int64_t>(got);
  }
  const uint32_t lastIndex = storeIndex - 1;

  const auto& decimals = kind == RecordKind::kDevice ? uGlobal::DecimalsDevice : uGlobal::DecimalsDiagnosis;
  std::string line;
  WalkRows(
      RecordBuffer, lastIndex, RowValues,
      [&](uint8_t first, uint8_t second) {
        line.clear();
        AppendRowLabel(line, first, second);
        line += c.separator;
        // Written before the values are read, so a row that fails still shows its label.
        c.text.Write(line);
      },
      [&](std::size_t count) {
        line.clear();
        AppendRowValues(line, RowValues, count, decimals, c.separator);
        line += "\r\n";
        c.text.Write(line);
      });
}

void ConvertDeviceRecord(Conversion& c) {
  WriteHeadingAndCaption(c, kDeviceCaption);
  ConvertRecordRows(c, RecordKind::kDevice);
}

void ConvertDiagnosisRecord(Conversion& c) {
  WriteHeadingAndCaption(c, kDiagnosisCaption);
  ConvertRecordRows(c, RecordKind::kDiagnosis);
}

void CopyUnknownRecord(Conversion& c) {
  WriteHeadingAndCaption(c, kUnknownCaption);
  // The first byte is read before the first test: reading past the end is an error.
  const uint8_t first = c.ReadCounted();
  c.text.Write(&first, 1);
  std::vector<uint8_t> chunk(65536);
  while (c.byteCount < c.fileSize) {
    const std::size_t want = static_cast<std::size_t>(std::min<int64_t>(c.fileSize - c.byteCount, 65536));
    const std::size_t got = c.record.Read(chunk.data(), want);
    if (got == 0) throw uGlobal::EInOutError(uGlobal::EInOutError::kReadPastEnd);
    c.text.Write(chunk.data(), got);
    c.byteCount += static_cast<int64_t>(got);
  }
}

void ConvertOpenRecord(Conversion& c) {
  c.fileSize = c.record.Size();
  if (c.fileSize == 0) return;
  RecordHead head;
  ReadRecordHead([&c] { return c.record.ReadByte(); }, head);
  // The heading once more from the start, counted, so that the next byte is the type byte
  // again: a device record's data part begins with it.
  c.record.SeekToStart();
  c.byteCount = 0;
  for (std::size_t i = 0; i < head.heading.size(); ++i) c.ReadCounted();
  c.heading = std::move(head.heading);
  switch (head.kind) {
    case RecordKind::kDevice: ConvertDeviceRecord(c); break;
    case RecordKind::kDiagnosis: ConvertDiagnosisRecord(c); break;
    case RecordKind::kUnknown: CopyUnknownRecord(c); break;
  }
}

// Converts the open record file into out, through the decimal-character pass when given.
// Both files are closed before it returns; the first error is the one that goes on.
void ConvertInto(InputFile& record, OutputFile& out, uGlobal::DecimalCharWriter<OutputFile>* pass, bool sync) {
  std::exception_ptr failure;
  TextSink sink(out, pass);
  Conversion c(record, sink);
  c.separator = uGlobal::Utf8ToCp1252(uGlobal::FieldSeparator);
  try {
    ConvertOpenRecord(c);
    if (pass) pass->Finish();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    if (failure) {
      out.Close();
    } else {
      out.Close(sync);
    }
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    record.Close();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

std::string RowText(uint8_t first, uint8_t second, const std::vector<double>& values,
                    const uGlobal::CheckedArray<uint8_t, 21>& decimals, const std::string& separator) {
  RowValueTable table;
  for (std::size_t j = 0; j < values.size(); ++j) table[j] = values[j];  // a 22nd value is a range error
  std::string line;
  AppendRowLabel(line, first, second);
  line += separator;
  AppendRowValues(line, table, values.size(), decimals, separator);
  return line;
}

std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex) {
  return ConvertRecordFile(recordFileName, filterIndex, recordFileName);
}

std::string ConvertRecordFile(const std::string& recordFileName, uint8_t filterIndex, const std::string& tableStem) {
  const std::string textPath = uGlobal::TextFilePath();
  if (uGlobal::FileExists(textPath)) uGlobal::DeleteFileAt(textPath);

  const std::string table = TableFileName(tableStem, filterIndex);
  InputFile record(recordFileName);
  if (table.empty()) {
    // No table: the text stays in the scratch text, as the conversion wrote it.
    OutputFile text(textPath);
    ConvertInto(record, text, nullptr, false);
    return {};
  }

  // The table is written under a name of its own beside it, created exclusively, and renamed
  // over an older table only when it is whole and on the disk: a table is whole or absent.
  // An error of the file under its passing name is told as the table's: that is the file
  // the user knows.
  std::string temp;
  std::unique_ptr<OutputFile> out;
  for (int attempt = 0; !out; ++attempt) {
    temp = uGlobal::UniqueName(table + ".~");
    try {
      out = std::make_unique<OutputFile>(temp, 65536, uGlobal::OsFile::Mode::kCreateNew);
    } catch (const uGlobal::EInOutError& e) {
      // A name taken meanwhile is passed over; any other failure is the user's to see.
      if (attempt == 10 || !uGlobal::FileExists(temp)) throw uGlobal::EInOutError(e.Code(), table);
    }
  }
  try {
    uGlobal::DecimalCharWriter<OutputFile> pass(*out, uGlobal::DecimalCharBytes(uGlobal::DecimalChar));
    ConvertInto(record, *out, &pass, true);
    out.reset();
    int osError = 0;
    if (!uGlobal::RenameFile(temp, table, &osError)) {
      throw uGlobal::EInOutError(uGlobal::InOutCodeFromOs(osError), table);
    }
  } catch (const uGlobal::EInOutError& e) {
    out.reset();
    uGlobal::DeleteFileAt(temp);
    if (e.Path() == temp) throw uGlobal::EInOutError(e.Code(), table);
    throw;
  } catch (...) {
    out.reset();
    uGlobal::DeleteFileAt(temp);
    throw;
  }
  return table;
}

}  // namespace uZRControl
