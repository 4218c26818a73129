// Conversion of one record file into its text table, written once and renamed into place.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "dump_format.h"
#include "record_rows.h"
#include "file_names.h"
#include "record_conversion.h"
#include "value_text.h"

namespace uZRControl {

// The data part of the record being converted. It exists once, so one conversion runs at a time.
DataPartBuffer RecordBuffer;

namespace {

// RecordBuffer holds 0 from this index on.
std::size_t recordBufferEnd = RecordBuffer.size();

using uGlobal::InputFile;
using uGlobal::OutputFile;

const uGlobal::Texts kDeviceCaption = {"Datensatz: orvi ZR", "record: orvi ZR", "mémoriser : orvi ZR"};
const uGlobal::Texts kDiagnosisCaption = {"Datensatz: Diagnose", "record: diagnosis", "mémoriser : diagnostic"};
const uGlobal::Texts kUnknownCaption = {"Gerät: unbekannt", "device: unknown", "appareil : inconnu"};

// How row texts are written: the bytes that stand for the decimal point, and those between
// two fields (FieldSeparator as Windows-1252).
struct RowFormat {
  std::string point = ".";
  std::string separator;
};

// Two decimal digits for each number 0 to 99: a number's digits come two at a time, with one
// division by 100 per pair rather than one by 10 per digit.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Writes the two digits of n (below 100) at out, a leading zero included; returns the end.
char* PutTwoDigits(char* out, unsigned n) {
  out[0] = kDigitPairs[n * 2];
  out[1] = kDigitPairs[n * 2 + 1];
  return out + 2;
}

// The digits of each number 0 to 999, leading zeros included, as the bytes of a 32-bit number
// from the lowest: one look-up gives three digits. The table (4 KB) stays in the fastest cache.
struct ThreeDigitTable {
  constexpr ThreeDigitTable() {
    for (uint32_t n = 0; n < 1000; ++n) digits[n] = ('0' + n / 100) | ('0' + n / 10 % 10) << 8 | ('0' + n % 10) << 16;
  }
  uint32_t digits[1000] = {};
};
constexpr ThreeDigitTable kThreeDigits;

// A number is written as eight bytes at once, of which the first are its digits (see
// PutNumber); what follows it overwrites the rest. A buffer has this many bytes to spare.
constexpr std::size_t kNumberSpill = 8;

// PutNumber for a number of more than five digits, digit by digit.
char* PutLongNumber(char* out, unsigned n) {
  char digits[10];
  char* first = digits + sizeof digits;
  for (; n != 0; n /= 10) *--first = static_cast<char>('0' + n % 10);
  for (; first != digits + sizeof digits; ++first) *out++ = *first;
  return out;
}

// Writes the decimal digits of n at out, without leading zeros; returns the end. It may write
// up to kNumberSpill bytes from out, also beyond the end.
inline char* PutNumber(char* out, unsigned n) {
  if (n < 100000) {
    // Every number of a record is below 100000. Its five digits are put together in one
    // 64-bit number, the first digit in the lowest byte, and the leading zeros are shifted
    // out: a number of any length costs the same few steps, where a branch per length would
    // be mispredicted again and again on measurements of varying length.
    const unsigned high = n / 1000;  // the first two digits
    uint16_t pair = 0;
    std::memcpy(&pair, kDigitPairs + high * 2, sizeof pair);  // in the order of memory, as digits
    uint64_t digits = std::endian::native == std::endian::little ? pair : static_cast<uint16_t>(pair << 8 | pair >> 8);
    digits |= static_cast<uint64_t>(kThreeDigits.digits[n - high * 1000]) << 16;
    // The leading zeros are the lowest bytes that hold '0'; the last digit always counts.
    const unsigned zeros = static_cast<unsigned>(std::countr_zero((digits ^ 0x3030303030u) | uint64_t{1} << 32)) / 8;
    const unsigned count = 5 - zeros;
    digits >>= 8 * zeros;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &digits, kNumberSpill);  // one store
    } else {
      for (std::size_t i = 0; i < kNumberSpill; ++i) out[i] = static_cast<char>(digits >> (8 * i));
    }
    return out + count;
  }
  return PutLongNumber(out, n);
}

// Writes text at out; returns the end. A separator or a decimal character is mostly one
// byte, which is stored as it is: a call of memcpy would cost more than the copy.
char* PutText(char* out, std::string_view text) {
  if (text.size() == 1) {
    *out = text[0];
    return out + 1;
  }
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The text of AppendValueText (value_text.h), written in place: the plain fixed-point text of
// k / 10^decimals with exactly that many decimals, for 0, 1 or 2 decimals (a "0" before the
// point at least); nothing for any other number.
inline char* PutValueText(char* out, int k, uint8_t decimals, std::string_view point) {
  // The sign is written always and kept only for a negative number: signs vary from value
  // to value, and a branch on them would be mispredicted half the time.
  const unsigned magnitude = k < 0 ? 0u - static_cast<unsigned>(k) : static_cast<unsigned>(k);
  if (decimals == 0) {
    *out = '-';
    return PutNumber(out + (k < 0), magnitude);
  }
  if (!ShowsNumbers(decimals)) return out;
  *out = '-';
  out += k < 0;
  // The whole part ("0" at least), the point, then the decimals with their leading zeros.
  out = PutNumber(out, decimals == 1 ? magnitude / 10 : magnitude / 100);
  out = PutText(out, point);
  if (decimals == 1) {
    *out = static_cast<char>('0' + magnitude % 10);
    return out + 1;
  }
  return PutTwoDigits(out, magnitude % 100);
}

// Builds the texts of rows at a place the caller gives, which has room for Longest() bytes.
class RowBuilder {
 public:
  explicit RowBuilder(RowFormat format) : format_(std::move(format)) {
    // A label of two numbers of three digits; a value of a sign and the ten digits of any
    // int, with a point; a separator behind the label and between two values; CR LF.
    const std::size_t longestValue = 11 + format_.point.size();
    longest_ = 7 + kMaxRowValues * (format_.separator.size() + longestValue) + 2 + kNumberSpill;
  }

  // The most bytes that PutLabel or PutValues write from out, what may spill included.
  std::size_t Longest() const { return longest_; }

  // Puts the row label first:second, each with two digits at least, and the separator behind
  // it at out; returns the end.
  char* PutLabel(char* out, uint8_t first, uint8_t second) {
    out = first < 100 ? PutTwoDigits(out, first) : PutNumber(out, first);
    *out++ = ':';
    out = second < 100 ? PutTwoDigits(out, second) : PutNumber(out, second);
    return PutText(out, format_.separator);
  }

  // Puts the value texts of values[0] to values[count - 1] (decimals[j] places for value j),
  // the separator between two of them, then CR LF when lineEnd is set, at out; returns the end.
  char* PutValues(char* out, const RowValueTable& values, std::size_t count,
                  const uGlobal::CheckedArray<uint8_t, 21>& decimals, bool lineEnd) {
    for (std::size_t j = 0; j < count; ++j) out = PutValue(out, j, static_cast<int>(values[j]), decimals[j]);
    return lineEnd ? PutLineEnd(out) : out;
  }

  // Puts the text of value j of a row, k / 10^decimals, at out, behind a separator when it is
  // not the row's first; returns the end.
  char* PutValue(char* out, std::size_t j, int k, uint8_t decimals) {
    if (j > 0) out = PutText(out, format_.separator);
    return PutValueText(out, k, decimals, format_.point);
  }

  const RowFormat& Format() const { return format_; }

  static char* PutLineEnd(char* out) {
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
  }

 private:
  RowFormat format_;
  std::size_t longest_ = 0;
};

// Where the converted text goes: straight into a file (the scratch text), or into a table
// through the decimal-character pass. With rowsReady, rows come as the file holds them (see
// RowFormatFor) and go straight into it: for a table, that spares the pass nearly all of its
// bytes.
class TextSink {
 public:
  TextSink(OutputFile& file, uGlobal::DecimalCharWriter<OutputFile>* pass, bool rowsReady)
      : file_(file), pass_(pass), rowsReady_(rowsReady) {}
  // Text as the scratch text holds it.
  void Write(const void* data, std::size_t size) {
    if (pass_) {
      pass_->Put(static_cast<const uint8_t*>(data), size);
    } else {
      file_.Write(data, size);
    }
  }
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // Room for a row's text of at most size bytes, in the format that RowFormatFor chose for
  // this sink: the text is built there and handed on in pieces by RowPiece, each piece
  // beginning where the one before ended. A row that goes straight into the file is built in
  // the file's buffer.
  char* RowRoom(std::size_t size) {
    if (rowsReady_) return reinterpret_cast<char*>(file_.Reserve(size));
    scratch_.resize(std::max(scratch_.size(), size));
    return scratch_.data();
  }
  void RowPiece(const char* from, const char* to) {
    const auto size = static_cast<std::size_t>(to - from);
    if (rowsReady_) {
      file_.Commit(size);
    } else {
      Write(from, size);
    }
  }

 private:
  OutputFile& file_;
  uGlobal::DecimalCharWriter<OutputFile>* pass_;
  bool rowsReady_;
  std::vector<char> scratch_;  // the room of rows that go through the pass
};

// The state of the conversion in progress, shared by its steps.
struct Conversion {
  Conversion(InputFile& r, TextSink& t, RowFormat format, const RecordTarget& to)
      : record(r), text(t), rows(std::move(format)), target(to) {}
  InputFile& record;
  TextSink& text;
  RowBuilder rows;
  const RecordTarget& target;
  int64_t fileSize = 0;
  int64_t byteCount = 0;
  std::string heading;

  uint8_t ReadCounted() {
    const uint8_t b = record.ReadByte();
    ++byteCount;
    return b;
  }
};

// The heading as it stands, then the caption of the record's kind (none for a language
// without texts).
void WriteHeadingAndCaption(Conversion& c, const uGlobal::Texts& caption) {
  c.text.Write(c.heading);
  if (const std::string line = uGlobal::Text(c.target.language, caption); !line.empty()) {
    c.text.Write(uGlobal::Utf8ToCp1252(line));
    c.text.Write("\r\n", 2);
  }
}

void ConvertRecordRows(Conversion& c, RecordKind kind) {
  if (kind == RecordKind::kDiagnosis) SkipDiagnosisLine([&c] { return c.ReadCounted(); });

  // Behind the data part the buffer holds 0. Only what an earlier record left there is
  // cleared, once the data part is in: clearing all 500001 bytes for each record would cost
  // a dump of many small records more than converting it.
  const std::size_t earlierEnd = recordBufferEnd;
  recordBufferEnd = RecordBuffer.size();  // until this data part is whole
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
  if (earlierEnd > storeIndex) std::fill(RecordBuffer.data() + storeIndex, RecordBuffer.data() + earlierEnd, 0);
  recordBufferEnd = storeIndex;
  const uint32_t lastIndex = storeIndex - 1;

  const auto& decimals = kind == RecordKind::kDevice ? c.target.settings.decimalsDevice : c.target.settings.decimalsDiagnosis;
  // Each row's text is built in one room: the label is handed on before the values are read,
  // so a row that fails still shows it; the values and the line end follow once the row is
  // whole.
  // Each value is put with the separator behind it, and the row's last one is taken back for
  // the line end. The format and the decimal places are at hand in plain values here: what
  // the row texts are written through could point anywhere, so values behind a pointer would
  // be fetched anew after every byte written.
  const std::string_view separator = c.rows.Format().separator;
  const std::string_view point = c.rows.Format().point;
  const char separatorByte = separator.empty() ? '\0' : separator[0];
  std::array<uint8_t, kMaxRowValues> places{};
  std::copy(decimals.data(), decimals.data() + places.size(), places.begin());
  // Where the row's next piece begins, and where its next byte goes.
  struct Place {
    char* piece = nullptr;
    char* out = nullptr;
  };
  // The rows on the running axis, for their dates: a label smaller than the one before is on
  // the next day.
  RecordClock* clock = c.target.clock;
  int32_t day = 0;
  int32_t previous = 0;
  WalkRowValues(
      RecordBuffer, lastIndex, Place{},
      [&c, clock, &day, &previous](Place, uint8_t first, uint8_t second) {
        if (clock) {
          const int32_t label = first * 60 + second;
          if (clock->rows > 0 && label < previous) ++day;
          previous = label;
          clock->lastMinute = day * 1440 + label;
          if (clock->rows++ == 0) clock->firstMinute = clock->lastMinute;
        }
        char* piece = c.text.RowRoom(c.rows.Longest());
        char* out = c.rows.PutLabel(piece, first, second);
        c.text.RowPiece(piece, out);
        return Place{out, out};
      },
      [&](Place at, std::size_t j, uint32_t u) {
        at.out = PutValueText(at.out, DecodeInteger(u), places[j], point);
        if (separator.size() == 1) {
          *at.out++ = separatorByte;
        } else {
          at.out = PutText(at.out, separator);
        }
        return at;
      },
      [&](Place at, std::size_t) {
        at.out = RowBuilder::PutLineEnd(at.out - separator.size());
        c.text.RowPiece(at.piece, at.out);
        return at;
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
  if (c.target.kind) *c.target.kind = head.kind;
  if (c.target.clock) c.target.clock->heading.assign(c.heading.begin(), c.heading.end());
  switch (head.kind) {
    case RecordKind::kDevice: ConvertDeviceRecord(c); break;
    case RecordKind::kDiagnosis: ConvertDiagnosisRecord(c); break;
    case RecordKind::kUnknown: CopyUnknownRecord(c); break;
  }
}

// The row format for a text: the scratch text's, or for a table the one that its
// decimal-character pass would leave as it is. The pass does two things: it turns every "."
// into the decimal character, and it makes every line end (CR LF, a lone CR, a lone LF) CR LF.
// Only the second depends on the bytes around a byte. A row begins with a digit and ends with
// CR LF; so when the separator holds no CR or LF, the pass changes nothing in a row but its
// points, and a row written with the decimal character in their place is what the pass would
// write. A separator with a line end leaves the rows to the pass.
RowFormat RowFormatFor(const std::string& fieldSeparator, const std::string* decimalChar, bool* rowsReady) {
  RowFormat format;
  format.separator = uGlobal::Utf8ToCp1252(fieldSeparator);
  *rowsReady = !decimalChar;
  if (decimalChar && format.separator.find_first_of("\r\n") == std::string::npos) {
    std::string separator;
    for (const char ch : format.separator) {
      if (ch == '.') {
        separator += *decimalChar;
      } else {
        separator += ch;
      }
    }
    format.separator = std::move(separator);
    format.point = *decimalChar;
    *rowsReady = true;
  }
  return format;
}

// Converts the open record file into out: as it is, or with decimalChar given (as
// Windows-1252 bytes) through the decimal-character pass. Both files are closed before it
// returns; the first error is the one that goes on.
void ConvertInto(InputFile& record, OutputFile& out, const RecordTarget& target, const std::string* decimalChar,
                 bool sync) {
  std::exception_ptr failure;
  std::optional<uGlobal::DecimalCharWriter<OutputFile>> pass;
  if (decimalChar) pass.emplace(out, *decimalChar);
  bool rowsReady = false;
  RowFormat format = RowFormatFor(target.settings.fieldSeparator, decimalChar, &rowsReady);
  TextSink sink(out, pass ? &*pass : nullptr, rowsReady);
  Conversion c(record, sink, std::move(format), target);
  try {
    ConvertOpenRecord(c);
    // Rows that skipped the pass end with CR LF: the pass stands at a line's start, as they left it.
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

const char* CaptionLine(int32_t language, RecordKind kind) {
  switch (kind) {
    case RecordKind::kDevice: return uGlobal::ByLanguage(language, kDeviceCaption);
    case RecordKind::kDiagnosis: return uGlobal::ByLanguage(language, kDiagnosisCaption);
    case RecordKind::kUnknown: break;
  }
  return uGlobal::ByLanguage(language, kUnknownCaption);
}

std::string RowText(uint8_t first, uint8_t second, const std::vector<double>& values,
                    const uGlobal::CheckedArray<uint8_t, 21>& decimals, const std::string& separator) {
  RowValueTable table;
  for (std::size_t j = 0; j < values.size(); ++j) table[j] = values[j];  // a 22nd value is a range error
  RowFormat format;
  format.separator = separator;
  RowBuilder rows(std::move(format));
  std::string line(rows.Longest(), '\0');
  char* end = rows.PutValues(rows.PutLabel(line.data(), first, second), table, values.size(), decimals, false);
  line.resize(static_cast<std::size_t>(end - line.data()));
  return line;
}

namespace {

// ConvertRecordFile of the record that openRecord() opens.
template <typename OpenRecord>
std::string ConvertRecord(OpenRecord&& openRecord, const RecordTarget& target) {
  if (uGlobal::FileExists(target.textFile)) uGlobal::DeleteFileAt(target.textFile);

  const std::string table = TableFileName(target.tableStem, target.settings.filterIndex);
  InputFile record = openRecord();
  if (table.empty()) {
    // No table: the text stays in the scratch text, as the conversion wrote it.
    OutputFile text(target.textFile);
    ConvertInto(record, text, target, nullptr, false);
    return {};
  }

  // The table is whole or absent. One that replaces an older table is on the disk before the
  // rename, so that a power cut leaves one of the two whole. A new table is not waited for:
  // it replaces nothing of the user's, and the dump it comes from stays to give it again.
  const std::string decimalChar = uGlobal::DecimalCharBytes(target.settings.decimalChar);
  const bool sync = uGlobal::FileExists(table);
  uGlobal::WriteFileWhole(table, 65536, sync,
                          [&](OutputFile& out) { ConvertInto(record, out, target, &decimalChar, sync); });
  return table;
}

}  // namespace

std::string ConvertRecordFile(const std::string& recordFileName, const RecordTarget& target) {
  return ConvertRecord([&] { return InputFile(recordFileName); }, target);
}

std::string ConvertRecordBytes(const std::string& recordFileName, const uint8_t* bytes, std::size_t size,
                               const RecordTarget& target) {
  return ConvertRecord([&] { return InputFile(recordFileName, bytes, size); }, target);
}

}  // namespace uZRControl
