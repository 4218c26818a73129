// Conversion of one record file into its text table.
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

// The state of the conversion in progress, shared by its steps.
struct Conversion {
  Conversion(InputFile& r, OutputFile& t) : record(r), text(t) {}
  InputFile& record;
  OutputFile& text;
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
  uint32_t storeIndex = 0;
  do {
    RecordBuffer[storeIndex] = c.ReadCounted();  // the 500002nd byte is a range error
    ++storeIndex;
  } while (c.byteCount < c.fileSize);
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
  do {
    c.text.WriteByte(c.ReadCounted());
  } while (c.byteCount < c.fileSize);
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
  const std::string textPath = uGlobal::TextFilePath();
  if (uGlobal::FileExists(textPath)) uGlobal::DeleteFileAt(textPath);

  std::exception_ptr failure;
  {
    InputFile record(recordFileName);
    OutputFile text(textPath);  // a failure here closes the record file again
    Conversion c(record, text);
    c.separator = uGlobal::Utf8ToCp1252(uGlobal::FieldSeparator);
    try {
      ConvertOpenRecord(c);
    } catch (...) {
      failure = std::current_exception();
    }
    // Both files are closed before the copy; the first error is the one that counts.
    try {
      text.Close();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    try {
      record.Close();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }

  // What was written so far reaches the output file, also after an error.
  std::string output = TableFileName(recordFileName, filterIndex);
  if (!output.empty() && !uGlobal::FileExists(textPath)) output.clear();
  if (!output.empty()) {
    int osError = 0;
    if (!uGlobal::CopyFileTo(textPath, output, &osError)) {
      // An older table of that name is not passed off as this one.
      if (!failure) failure = std::make_exception_ptr(uGlobal::EInOutError(uGlobal::InOutCodeFromOs(osError), output));
    } else {
      try {
        uGlobal::ApplyDecimalChar(output);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
  return output;
}

}  // namespace uZRControl
