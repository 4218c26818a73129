// uGlobal: the settings and the services that every part of the program shares.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "files.h"
#include "main_frame.h"
#include "settings_store.h"
#include "text.h"

namespace uGlobal {

// ---- Settings (held for the run; 0 or empty until LoadSettings) ----------------------------

extern int32_t ComPortNr;      // COM port number of the logger
extern std::string PortDevice;  // the logger's port as a device path (COMPort/Pfad); when not
                                // empty, it names the port in place of ComPortNr
extern int32_t BaudRate;       // line speed in baud
extern int32_t FilterIndex;    // save dialog's file type: 1 TXT, 2 CSV
extern std::string LastFile;   // output file confirmed last
extern std::string DecimalsDiagnosisText;  // digits as stored, one per value column
extern std::string DecimalsDeviceText;
extern CheckedArray<uint8_t, 21> DecimalsDiagnosis;  // decimal places of value k, diagnosis records
extern CheckedArray<uint8_t, 21> DecimalsDevice;     // decimal places of value k, device records
extern std::string FieldSeparator;  // text between two fields of an output row
extern std::string DecimalChar;     // its first character replaces every "." of an output file
extern int32_t InterfaceLanguage;   // the window's language: 1 German, 2 English, 3 French
extern int32_t ArchiveSize;         // how many received dumps the archive keeps, newest first;
                                    // 0 or less keeps every one
extern std::string ColumnNamesDevice;     // the names of a device record's value columns, ";"
extern std::string ColumnNamesDiagnosis;  // between two (UTF-8); empty: "Wert 1", "Wert 2", ...
// The channel profiles: up to kProfileSlots of them, each a name and the channels of device and
// of diagnosis records (uGlobal::ParseChannels), and the one a run uses, by its name.
constexpr std::size_t kProfileSlots = 3;
extern std::string ChannelProfile;                    // Kanaele/Profil; empty: none
extern std::string ProfileNames[kProfileSlots];       // Profile/Name1 ...
extern std::string ProfileDevice[kProfileSlots];      // Profile/Geraet1 ...
extern std::string ProfileDiagnosis[kProfileSlots];   // Profile/Diagnose1 ...
extern std::string ActivationEnergy;  // ΔH of the mean kinetic temperature in kJ/mol (Kanaele/DeltaH)
extern std::string StartDate;  // where a record starts whose heading holds no date (Datum/Beginn),
                               // "2024-05-14 08:00" or "14.05.2024"; empty: none

// Every stored setting as one value: what a front end loads at its start, lays a run's options
// over, hands to its jobs and saves at its end. The members are those of the settings globals.
constexpr std::size_t kSettingCount = 25;  // the rows of kSettings
struct Settings {
  int32_t comPortNr = 0;
  std::string portDevice;
  int32_t baudRate = 0;
  int32_t filterIndex = 0;
  std::string lastFile;
  std::string decimalsDiagnosisText;
  std::string decimalsDeviceText;
  CheckedArray<uint8_t, 21> decimalsDiagnosis;
  CheckedArray<uint8_t, 21> decimalsDevice;
  std::string fieldSeparator;
  std::string decimalChar;
  int32_t interfaceLanguage = 0;
  int32_t archiveSize = 0;
  std::string columnNamesDevice;
  std::string columnNamesDiagnosis;
  std::string channelProfile;
  std::string profileNames[kProfileSlots];
  std::string profileDevice[kProfileSlots];
  std::string profileDiagnosis[kProfileSlots];
  std::string activationEnergy;
  std::string startDate;
  // What SaveSettings(value) needs of the load that made this value: for each row of kSettings
  // that the load could not read (or found no key for), the text the row held when the load
  // ended. Such a row is written only when its text differs by then, so that a broken or
  // unreachable stored value is not wiped by its default. Empty rows (a value not loaded):
  // written as they are.
  std::array<std::optional<std::string>, kSettingCount> unreadAtLoad;
};

// The settings globals as one value (with what the last LoadSettings() could not read), and
// the globals set from one. For the parameterless LoadSettings()/SaveSettings() and the
// core's adapters, which keep the process's settings in the globals.
Settings GlobalSettings();
void SetGlobalSettings(const Settings& settings);

struct SettingInfo;

// A stored setting that LoadSettings could not take as it is stored.
struct SettingFault {
  const SettingInfo* setting;
  std::string message;    // the system's German error text: "Ungültiger Datentyp für 'Nr'",
                          // "Konnte Daten für 'Nr' nicht holen", "'l' ist kein gültiger Integerwert"
  std::string textInUse;  // the text that the run takes in its place, which mends it when stored
};

// What LoadSettings raises when stored settings could not be taken as stored. It has loaded
// everything else by then: what() names each one, "SUBKEY/NAME: message", a line each.
class ESettingsError : public Error {
 public:
  ESettingsError(std::vector<SettingFault> faults, std::string location);
  const std::vector<SettingFault>& Faults() const { return faults_; }
  // Where the settings live (SettingsStore::Location).
  const std::string& Location() const { return location_; }

 private:
  std::vector<SettingFault> faults_;
  std::string location_;
};

// Reads every setting from the store into its member of into and parses the two digit texts;
// into.unreadAtLoad tells SaveSettings(into) which values it could not read.
// A setting that cannot be read (a value of a type other than text, a settings file that
// cannot be read) takes its default for the run; a character of a digit text that is no
// digit gives its entry alone the default, the digit at that place of the default text,
// and the text is kept as stored. Every other setting is read all the same; then each such
// setting is reported at once by ESettingsError, after every member has its value.
// A file name that names no existing file leaves its member as into holds it.
// A settings key that can be neither opened nor created is no error here: every setting
// takes its default, and SaveSettings reports the key at the end of the run.
void LoadSettings(Settings& into);
// The same from the store that openStore opens (a key that it cannot open: the defaults).
void LoadSettings(Settings& into, const SettingsStoreOpener& openStore);
// Writes the settings back. A value that the load of settings could not read (or found no
// key for) is written only when the run has changed it since (settings.unreadAtLoad), so a
// broken or unreachable value never wipes what the user stored; a digit text with a bad
// character is written back unchanged.
void SaveSettings(const Settings& settings);
// The same for the settings globals: LoadSettings() loads into them (what it could not read
// kept beside them), SaveSettings() writes them.
void LoadSettings();
void SaveSettings();

// Fills table from a decimal-places text that must hold digits only (a text given for one
// run, or one about to be stored): the (k+1)-th character is entry k, entries beyond the text
// are 0, characters beyond the 21st are ignored. A character that is no digit raises
// EConvertError with that character; the entries before it are set.
void ParseDecimalsText(const std::string& text, CheckedArray<uint8_t, 21>& table);

// ---- The stored settings, one row each -----------------------------------------------------

// Each stored setting, as the window, the command line and the settings check name it.
enum class SettingId {
  kComPortNr,
  kBaudRate,
  kFilterIndex,
  kLastFile,
  kDecimalsDiagnosis,
  kDecimalsDevice,
  kFieldSeparator,
  kDecimalChar,
  kInterfaceLanguage,
  kArchiveSize,
  kColumnNamesDevice,
  kColumnNamesDiagnosis,
  kPortDevice,
  kStartDate,
  kChannelProfile,
  kProfileName1,
  kProfileDevice1,
  kProfileDiagnosis1,
  kProfileName2,
  kProfileDevice2,
  kProfileDiagnosis2,
  kProfileName3,
  kProfileDevice3,
  kProfileDiagnosis3,
  kActivationEnergy,
};

// How a setting's text is taken.
enum class SettingKind {
  kInteger,    // by ParseSettingInteger; a text that is none reads as the default; stored as
               // its decimal digits
  kText,       // as it is
  kFileName,   // only when it names an existing file; else the global keeps what it holds
  kDigitText,  // as it is, and parsed into a table of decimal places, one digit per entry
};

// One stored setting: where it lies, the text it reads as when missing, how it is taken,
// and the member of a Settings value that holds it.
struct SettingInfo {
  SettingId id;
  const char* subkey;
  const char* name;
  const char* defaultText;
  SettingKind kind;
  int32_t& (*integer)(Settings&);                   // the member of a kInteger setting, else nullptr
  std::string& (*text)(Settings&);                  // the member of every other kind, else nullptr
  CheckedArray<uint8_t, 21>& (*table)(Settings&);   // the table of a kDigitText setting, else nullptr
  std::span<const int32_t> choices;   // the values a user may choose for an integer; any when empty
  const char* option;                 // the command line's option that gives it for one run, or nullptr

  // Its member in settings.
  int32_t& Integer(Settings& settings) const { return integer(settings); }
  int32_t Integer(const Settings& settings) const { return integer(const_cast<Settings&>(settings)); }
  std::string& Text(Settings& settings) const { return text(settings); }
  const std::string& Text(const Settings& settings) const { return text(const_cast<Settings&>(settings)); }
  CheckedArray<uint8_t, 21>& Table(Settings& settings) const { return table(settings); }
  const CheckedArray<uint8_t, 21>& Table(const Settings& settings) const { return table(const_cast<Settings&>(settings)); }
  // Its value in settings as SaveSettings writes it: an integer as its decimal digits, any
  // other kind as its text.
  std::string ValueText(const Settings& settings) const {
    return integer ? std::to_string(Integer(settings)) : Text(settings);
  }
};

// The line speeds that the program offers, in baud: the choices of COMPort/Baudrate.
extern const int32_t kBaudRates[5];
// The window's languages: 1 German, 2 English, 3 French; the choices of Fenster/Sprache.
extern const int32_t kLanguages[3];
// The save dialog's file types: 1 TXT, 2 CSV, 3 the workbook; the choices of SaveDialog/FilterIndex.
extern const int32_t kFilterIndexes[3];

// The stored settings, in the order LoadSettings reads and SaveSettings writes them.
extern const SettingInfo kSettings[kSettingCount];

// The row of a setting.
const SettingInfo& Setting(SettingId id);

// "SUBKEY/NAME" of a setting, as messages and the command-line tool name it.
std::string SettingKey(const SettingInfo& setting);

// The setting of that value name (compared without regard to case), or nullptr.
const SettingInfo* FindSetting(const std::string& name);

// The integer of a setting's text: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$" or "0x"; the whole text must be such a number and fit in a
// signed 32-bit integer. nullopt otherwise (the setting then reads as its default).
std::optional<int32_t> ParseSettingInteger(const std::string& text);

// The integer of text by the rules of ParseSettingInteger; a text that is no such integer
// raises EConvertError(text), the run time's conversion error.
int32_t IntegerOf(const std::string& text);

// What LoadSettings takes for one setting from store.
struct SettingReading {
  std::string value;   // the effective value as text (an integer as its decimal digits)
  bool stored = false; // true when value comes from the store, false when it is the default
  std::optional<std::string> storedText;  // the stored text as it is, when there is one
  std::string fault;      // why a stored digit text cannot be used as it is (the conversion
                          // error of its first character that is no digit); else empty
  std::string textInUse;  // with a fault: the digits that a run takes
};

// Reads one setting as LoadSettings does: an integer whose text is no integer reads as the
// default; a file name counts only when it names an existing file, else its value is empty;
// a digit text is its stored text, with a fault when a character of it is no digit.
// A value that cannot be read raises the store's error (ERegistryError::InvalidType(name)).
SettingReading ReadSetting(SettingsStore& store, const SettingInfo& setting);

// Writes one setting as the user means it. An integer setting takes text by the rules of
// ParseSettingInteger and is stored as decimal digits; a text that is no integer raises
// EConvertError(text). (A number outside the setting's choices is the caller's to refuse:
// the window keeps a stored speed that its list lacks, as a start does.) A digit text
// whose first 21 characters are not all decimal digits raises EConvertError with the first
// that is not, as loading it would report it. Any other text is stored as it is. Store
// errors pass through.
void WriteSetting(SettingsStore& store, const SettingInfo& setting, const std::string& text);

// ---- Shared routines ---------------------------------------------------------------------

// The file name without its extension: cut at the last "." when no "\", "/" or ":" follows it.
std::string StripExtension(const std::string& fileName);

// Sets the decimal character in a text file in place: every "." becomes the first character
// of decimalChar (as Windows-1252; "." when it is empty), every line end becomes CR LF.
// Nothing when the file is missing.
void ApplyDecimalChar(const std::string& fileName, const std::string& decimalChar);
// The same with the DecimalChar setting.
void ApplyDecimalChar(const std::string& fileName);

// The text as ApplyDecimalChar leaves a file of it, with decimalChar in place of the
// DecimalChar setting: text is Windows-1252, and so is the result.
std::string ApplyDecimalCharToText(std::string_view text, const std::string& decimalChar);

// The decimal character that ApplyDecimalChar sets for the setting decimalChar, as
// Windows-1252 bytes: its first character, or "." when it is empty.
std::string DecimalCharBytes(const std::string& decimalChar);

// The pass of ApplyDecimalChar over text as it is written into out (an OutputFile, or a text
// in memory), so that a table is written once: "." becomes the decimal character, and every
// line end (CR LF, a lone CR, a lone LF) becomes CR LF. NUL bytes are text like any other, so
// nothing behind one is lost. Finish() ends a last line that has no line end of its own.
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

// The program registered for opening files of extension (without its dot), cleaned down
// to the program's path; empty when none is registered.
std::string FindAssociatedProgram(const std::string& extension);

}  // namespace uGlobal
