// The program's errors: exceptions whose what() is the German text that the error box shows.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace uGlobal {

// Base of every error the program raises. what() is UTF-8 text, German whatever the language.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside a table's bounds: "Fehler bei Bereichsprüfung".
class ERangeError : public Error {
 public:
  ERangeError();
};

// An overflowing integer sum or difference: "Integerüberlauf".
class EIntOverflow : public Error {
 public:
  EIntOverflow();
};

// A text that is no integer: "'%s' ist kein gültiger Integerwert".
class EConvertError : public Error {
 public:
  explicit EConvertError(const std::string& text);
  // The text that is no integer (for a digit text: the character that is no digit).
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// A failing file operation. code is the I/O error number: 2 to 5 and any other OS error
// code as the OS gave it, 100 for a read past the end, 101 for a short write. what() is the
// error table's text alone, as the error box shows it; Path() names the file it happened to
// ("" when not known), so that the command line can say which.
class EInOutError : public Error {
 public:
  explicit EInOutError(int code, std::string path = {});
  int Code() const { return code_; }
  const std::string& Path() const { return path_; }
  // Names the file when the error does not name one yet (the first, innermost name holds).
  void NameFile(const std::string& path) {
    if (path_.empty()) path_ = path;
  }

  static constexpr int kFileNotFound = 2;
  static constexpr int kInvalidFileName = 3;
  static constexpr int kTooManyOpenFiles = 4;
  static constexpr int kAccessDenied = 5;
  static constexpr int kReadPastEnd = 100;
  static constexpr int kDiskFull = 101;

 private:
  int code_;
  std::string path_;
};

// A settings value or key that cannot be read, written or created; the text names it.
class ERegistryError : public Error {
 public:
  using Error::Error;
  static ERegistryError InvalidType(const std::string& valueName);    // "Ungültiger Datentyp für '%s'"
  static ERegistryError CannotCreateKey(const std::string& keyName);  // "Erzeugung von Schlüssel %s misslungen"
  static ERegistryError CannotWrite(const std::string& valueName);    // "Konnte Daten für '%s' nicht setzen"
  static ERegistryError CannotRead(const std::string& valueName);     // "Konnte Daten für '%s' nicht holen"
};

// The text of the standard error box for an error message: the message with a full stop
// added when its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

// The what() of a caught error, or "" for one that is no std::exception.
std::string ErrorText(const std::exception_ptr& error);

// Checked arithmetic: throw EIntOverflow instead of wrapping.
uint32_t CheckedAdd(uint32_t a, uint32_t b);
uint32_t CheckedSub(uint32_t a, uint32_t b);

}  // namespace uGlobal

#include <array>
#include <cstddef>

namespace uGlobal {

// A fixed table whose every access tests the index, as the program's index checks do:
// an index outside 0..N-1 raises ERangeError.
template <typename T, std::size_t N>
class CheckedArray {
 public:
  T& operator[](std::size_t i) {
    if (i >= N) throw ERangeError();
    return items_[i];
  }
  const T& operator[](std::size_t i) const {
    if (i >= N) throw ERangeError();
    return items_[i];
  }
  void Fill(const T& value) { items_.fill(value); }
  static constexpr std::size_t size() { return N; }
  T* data() { return items_.data(); }
  const T* data() const { return items_.data(); }

 private:
  std::array<T, N> items_{};
};

}  // namespace uGlobal
