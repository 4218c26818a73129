// The program's error texts and the standard error box text.
#include "errors.h"

#include <limits>
#include <utility>

namespace uGlobal {

// Fixes the German texts of the program's exceptions and turns a caught error back into text. A
// message is complete once its exception is built, by a constructor or by one of the functions of
// ERegistryError, and what() returns it from then on. ErrorText gets it out of an exception_ptr,
// and ErrorBoxText gives it the closing full stop. CheckedAdd and CheckedSub throw EIntOverflow.
ERangeError::ERangeError() : Error("Fehler bei Bereichsprüfung") {}

EIntOverflow::EIntOverflow() : Error("Integerüberlauf") {}

EConvertError::EConvertError(const std::string& text)
    : Error("'" + text + "' ist kein gültiger Integerwert"), text_(text) {}

namespace {

std::string InOutText(int code) {
  switch (code) {
    case EInOutError::kFileNotFound: return "Datei nicht gefunden";
    case EInOutError::kInvalidFileName: return "Ungültiger Dateiname";
    case EInOutError::kTooManyOpenFiles: return "Zu viele geöffnete Dateien";
    case EInOutError::kAccessDenied: return "Dateizugriff verweigert";
    case EInOutError::kReadPastEnd: return "Versuch hinter dem Dateiende zu lesen";
    case EInOutError::kDiskFull: return "Zu wenig Speicherplatz";
    // A code without a text of its own is shown by number: 32 gives "E/A-Fehler 32".
    default: return "E/A-Fehler " + std::to_string(code);
  }
}

}  // namespace

EInOutError::EInOutError(int code, std::string path)
    : Error(InOutText(code)), code_(code), path_(std::move(path)) {}

ERegistryError ERegistryError::InvalidType(const std::string& valueName) {
  return ERegistryError("Ungültiger Datentyp für '" + valueName + "'");
}
ERegistryError ERegistryError::CannotCreateKey(const std::string& keyName) {
  return ERegistryError("Erzeugung von Schlüssel " + keyName + " misslungen");
}
ERegistryError ERegistryError::CannotWrite(const std::string& valueName) {
  return ERegistryError("Konnte Daten für '" + valueName + "' nicht setzen");
}
ERegistryError ERegistryError::CannotRead(const std::string& valueName) {
  return ERegistryError("Konnte Daten für '" + valueName + "' nicht holen");
}

std::string ErrorText(const std::exception_ptr& error) {
  try {
    // Rethrowing is how the type behind the pointer is reached; error must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return {};
}

std::string ErrorBoxText(const std::string& message) {
  // Compared as bytes: every UTF-8 lead or continuation byte sorts after ".", as the
  // accented last letter of the original ANSI text did.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

uint32_t CheckedAdd(uint32_t a, uint32_t b) {
  // The test subtracts, because the sum itself would wrap before it could be compared: for a =
  // 4294967295 and b = 1, a is above 4294967294 and the call throws.
  if (a > std::numeric_limits<uint32_t>::max() - b) throw EIntOverflow();
  return a + b;
}

uint32_t CheckedSub(uint32_t a, uint32_t b) {
  if (b > a) throw EIntOverflow();
  return a - b;
}

}  // namespace uGlobal
