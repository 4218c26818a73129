// File names and text files: StripExtension and ApplyDecimalChar.
#include <memory>
#include <vector>

#include "uGlobal.h"

namespace uGlobal {

std::string StripExtension(const std::string& fileName) {
  // "/" counts beside "\" and ":", so a point in a POSIX folder name (or in a Windows path
  // written with "/") is not taken for the start of an extension.
  const std::size_t last = fileName.find_last_of(".\\:/");
  if (last != std::string::npos && fileName[last] == '.') return fileName.substr(0, last);
  return fileName;
}

namespace {

// Rewrites text bytes as they pass into out (an OutputFile, or a text in memory): "." becomes
// the decimal character, and every line end (CR LF, a lone CR, a lone LF) becomes CR LF. NUL
// bytes are text like any other, so nothing behind one is lost.
template <typename Out>
class DecimalCharWriter {
 public:
  DecimalCharWriter(Out& out, std::string decimalChar) : out_(out), decimalChar_(std::move(decimalChar)) {}

  void Put(const uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      // A run of plain bytes goes out in one piece.
      std::size_t plain = i;
      while (plain < size && data[plain] != '.' && data[plain] != '\r' && data[plain] != '\n') ++plain;
      if (plain > i) {
        out_.Write(data + i, plain - i);
        afterCr_ = false;
        inLine_ = true;
        i = plain;
        if (i == size) break;
      }
      const uint8_t b = data[i];
      const bool lfAfterCr = afterCr_ && b == '\n';
      afterCr_ = b == '\r';
      if (lfAfterCr) continue;  // the CR already wrote this line's end
      if (b == '\r' || b == '\n') {
        out_.Write("\r\n", 2);
        inLine_ = false;
      } else {
        if (b == '.') {
          out_.Write(decimalChar_);
        } else {
          out_.WriteByte(b);
        }
        inLine_ = true;
      }
    }
  }

  // A last line without its own line end gets one.
  void Finish() {
    if (inLine_) out_.Write("\r\n", 2);
    inLine_ = false;
  }

 private:
  Out& out_;
  std::string decimalChar_;
  bool afterCr_ = false;
  bool inLine_ = false;
};

// A text in memory with the writing calls of an OutputFile.
struct TextOut {
  std::string text;
  void Write(const void* data, std::size_t size) { text.append(static_cast<const char*>(data), size); }
  void Write(const std::string& bytes) { text += bytes; }
  void WriteByte(uint8_t byte) { text.push_back(static_cast<char>(byte)); }
};

// The bytes that replace every ".": the first character of the setting in Windows-1252, or
// "." itself when the setting is empty.
std::string DecimalCharBytes(const std::string& decimalChar) {
  const std::string first = FirstCharacter(decimalChar);
  return first.empty() ? std::string(".") : Utf8ToCp1252(first);
}

// Up to this size a text file is rewritten from memory; a larger one (only an unknown record
// can make one) goes through a temporary file, so memory stays bounded.
constexpr int64_t kInMemoryLimit = 4 << 20;

void Rewrite(InputFile& in, OutputFile& out, const std::string& decimalChar) {
  DecimalCharWriter<OutputFile> writer(out, decimalChar);
  std::vector<uint8_t> chunk(65536);
  for (;;) {
    const std::size_t n = in.Read(chunk.data(), chunk.size());
    if (n == 0) break;
    writer.Put(chunk.data(), n);
  }
  writer.Finish();
}

}  // namespace

std::string ApplyDecimalCharToText(std::string_view text, const std::string& decimalChar) {
  TextOut out;
  DecimalCharWriter<TextOut> writer(out, DecimalCharBytes(decimalChar));
  writer.Put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  writer.Finish();
  return out.text;
}

void ApplyDecimalChar(const std::string& fileName) {
  if (!FileExists(fileName)) return;
  const std::string decimalChar = DecimalCharBytes(DecimalChar);

  auto in = std::make_unique<InputFile>(fileName);
  const int64_t size = in->Size();
  if (size <= kInMemoryLimit) {
    std::vector<uint8_t> text(static_cast<std::size_t>(size));
    text.resize(in->Read(text.data(), text.size()));
    in->Close();
    in.reset();
    OutputFile out(fileName);
    DecimalCharWriter<OutputFile> writer(out, decimalChar);
    writer.Put(text.data(), text.size());
    writer.Finish();
    out.Close();
    return;
  }

  const std::string temp = fileName + ".~dc";
  try {
    OutputFile out(temp);
    Rewrite(*in, out, decimalChar);
    out.Close();
  } catch (...) {
    in.reset();
    DeleteFileAt(temp);
    throw;
  }
  in->Close();
  in.reset();
  int osError = 0;
  const bool copied = CopyFileTo(temp, fileName, &osError);
  DeleteFileAt(temp);
  if (!copied) throw EInOutError(InOutCodeFromOs(osError));
}

}  // namespace uGlobal
