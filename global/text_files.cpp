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

// A text in memory with the writing calls of an OutputFile.
struct TextOut {
  std::string text;
  void Write(const void* data, std::size_t size) { text.append(static_cast<const char*>(data), size); }
  void Write(const std::string& bytes) { text += bytes; }
  void WriteByte(uint8_t byte) { text.push_back(static_cast<char>(byte)); }
};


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

std::string DecimalCharBytes(const std::string& decimalChar) {
  const std::string first = FirstCharacter(decimalChar);
  return first.empty() ? std::string(".") : Utf8ToCp1252(first);
}

std::string ApplyDecimalCharToText(std::string_view text, const std::string& decimalChar) {
  TextOut out;
  DecimalCharWriter<TextOut> writer(out, DecimalCharBytes(decimalChar));
  writer.Put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  writer.Finish();
  return out.text;
}

void ApplyDecimalChar(const std::string& fileName, const std::string& decimalCharSetting) {
  if (!FileExists(fileName)) return;
  const std::string decimalChar = DecimalCharBytes(decimalCharSetting);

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
  if (!copied) throw EInOutError(InOutCodeFromOs(osError), fileName);
}

}  // namespace uGlobal
