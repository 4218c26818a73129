// uGlobal: the settings and the services that every part of the program shares.
#pragma once

#include <cstdint>
#include <string>

#include "errors.h"
#include "files.h"
#include "main_frame.h"
#include "settings_store.h"
#include "text.h"

namespace uGlobal {

// ---- Settings (held for the run; 0 or empty until LoadSettings) ----------------------------

extern int32_t ComPortNr;      // COM port number of the logger
extern int32_t BaudRate;       // line speed in baud
extern int32_t FilterIndex;    // save dialog's file type: 1 TXT, 2 CSV
extern std::string LastFile;   // output file confirmed last
extern std::string DecimalsDiagnosisText;  // digits as stored, one per value column
extern std::string DecimalsDeviceText;
extern CheckedArray<uint8_t, 21> DecimalsDiagnosis;  // decimal places of value k, diagnosis records
extern CheckedArray<uint8_t, 21> DecimalsDevice;     // decimal places of value k, device records
extern std::string FieldSeparator;  // text between two fields of an output row
extern std::string DecimalChar;     // its first character replaces every "." of an output file

// Reads every setting from the store into its global and parses the two digit texts.
// Errors (a value of the wrong type, a non-digit in a digit text) end it where they occur.
void LoadSettings();
// Writes the settings back. After a LoadSettings that ended with an error, only the values
// that it read are written, so a broken value never wipes the user's other settings.
void SaveSettings();

// ---- Shared routines ---------------------------------------------------------------------

// The file name without its extension: cut at the last "." when no "\", "/" or ":" follows it.
std::string StripExtension(const std::string& fileName);

// Sets the decimal character in a text file in place: every "." becomes the first character
// of DecimalChar (as Windows-1252), every line end becomes CR LF. Nothing when the file is
// missing.
void ApplyDecimalChar(const std::string& fileName);

// The program registered for opening files of extension (without its dot), cleaned down
// to the program's path; empty when none is registered.
std::string FindAssociatedProgram(const std::string& extension);

}  // namespace uGlobal
