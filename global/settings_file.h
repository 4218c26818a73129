// The settings file: an INI-style text that holds the settings key outside the registry.
//
//   ; comment                      lines starting with ";" or "#", and blank lines, are kept
//   [COMPort]                      a section is a subkey
//   Nr=3                           NAME=TEXT; blanks around NAME and before TEXT are ignored
//   LastFile=C:\Daten\Messung.txt  a plain text stands as it is: backslashes are no escapes
//   Trennzeichen="; "              a text that starts or ends with a blank, starts with a
//                                  quote or holds a control character is written in quotes,
//                                  with \\ \" \n \r \t and \xHH inside them
//
// Subkeys and names are compared without regard to the case of the letters A to Z. Within a
// subkey the first line of a name counts; a subkey may come back further down the file.
// A line that is none of the above (no "=", an empty name, a quoted text that is not closed
// or has an unknown escape or trailing characters, a "[" line without its "]"), and every
// line before the first section or under a broken section line, is not read but kept as it
// is when the file is written again, so that nothing the user typed is lost; its value
// reads as missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uGlobal {

class SettingsFile {
 public:
  // Reads a file's text. Never fails: what is not understood is kept and not read.
  static SettingsFile Parse(std::string_view text);

  // The text of subkey/name; nullopt when there is none. The text ends at its first NUL.
  std::optional<std::string> Find(const std::string& subkey, const std::string& name) const;

  // Sets subkey/name to text (cut at its first NUL): in place of the first line of that name,
  // whose later repetitions go, else at the end of the subkey, else in a new section at the
  // end. A subkey that cannot stand in a section line (empty, blanks at either end, a control
  // character) raises ERegistryError::CannotCreateKey(subkey); such a name, or one that
  // starts with "[", ";" or "#" or holds "=", raises ERegistryError::CannotWrite(name).
  void Set(const std::string& subkey, const std::string& name, const std::string& text);

  // The file's text: every line with "\n" after it, so that Parse gives the same lines back.
  std::string Text() const;

 private:
  struct Line {
    std::string raw;           // the line as in the file, without its line end
    bool isEntry = false;      // a NAME=TEXT line that is read
    bool isSection = false;    // a well-formed section line
    bool inSection = false;    // the line lies under a well-formed section line
    std::string sectionKey;    // that section's name in upper case
    std::string nameKey;       // for entries: the name in upper case
    std::string name;          // for entries: the name as written
    std::string value;         // for entries: the text, decoded
  };
  static Line Classify(std::string raw, const Line* previous);
  std::vector<Line> lines_;
  bool byteOrderMark_ = false;
};

}  // namespace uGlobal
