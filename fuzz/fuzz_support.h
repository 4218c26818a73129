// What the fuzz targets share: a silent main frame, a private scratch folder, settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "table_settings.h"

namespace fuzz {

// Sets up once per process: a silent main frame, a scratch folder of this process's own
// (removed at exit), and the default conversion settings. Returns the scratch folder.
const std::string& Setup();

// True for text that is valid UTF-8 throughout: no overlong form, no surrogate, nothing
// beyond U+10FFFF, no sequence cut short.
bool IsUtf8(const std::string& text);

// Writes bytes to path, replacing it.
void WriteBytes(const std::string& path, const uint8_t* data, std::size_t size);

// Takes the first byte of (data, size) as a choice of settings: language 0 to 4, separator
// (some with line ends) and decimal character of one or more characters, decimal tables
// with digits 0 to 9.
// Advances data and size past what it took.
void ChooseSettings(const uint8_t*& data, std::size_t& size);

// The tables named name that a job makes with the settings chosen, as file type filterIndex,
// captioned in the frame's language.
uZRControl::TableRequest Tables(const std::string& name, uint8_t filterIndex);
// The decimal character chosen.
const std::string& DecimalChar();

}  // namespace fuzz
