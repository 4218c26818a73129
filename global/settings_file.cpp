// The settings file's text: reading its lines, finding and setting values, writing it out.
#include "settings_file.h"

#include <cstddef>

#include "errors.h"
#include "text.h"

namespace uGlobal {

namespace {

// Some editors begin a UTF-8 file with it; it is kept so the file stays as the editor made it.
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The cast comes first because a plain char may be signed: a UTF-8 byte such as 0xC3 would then be
// negative and pass as below 0x20, and any text with an umlaut would be written in quotes.
bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// The result is a view into the caller's characters, so it is valid only as long as they are. Only
// spaces and tabs go; a CR or another control character stays and counts as text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A section line, well-formed or broken: either way the section above ends there.
bool StartsSection(std::string_view raw) {
  raw = Trim(raw);
  return !raw.empty() && raw.front() == '[';
}

// An \x00 escape in a quoted text decodes to a NUL, so Find cuts what it returns, and Set cuts
// what it stores.
std::string CutAtNul(std::string text) {
  const auto nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of a value as written after "=" and its blanks; nullopt when it is malformed.
std::optional<std::string> DecodeValue(std::string_view s) {
  // Without an opening quote nothing is decoded, so the backslashes of a Windows path stand for
  // themselves; quotes further inside are plain characters too.
  if (s.empty() || s.front() != '"') return std::string(Trim(s));
  std::string out;
  std::size_t i = 1;
  for (;;) {
    if (i >= s.size()) return std::nullopt;  // no closing quote
    const char c = s[i++];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= s.size()) return std::nullopt;
    const char e = s[i++];
    switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // Both digits must be there before either is read. \x1F gives 1 * 16 + 15 = 31; \x1 at the
        // end of the line makes the value malformed.
        if (i + 2 > s.size()) return std::nullopt;
        const int hi = HexValue(s[i]);
        const int lo = HexValue(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  if (!Trim(s.substr(i)).empty()) return std::nullopt;  // characters after the closing quote
  return out;
}

// Tells whether a text written plainly would come back changed: DecodeValue trims outer blanks and
// takes a leading quote as the start of a quoted text, and a line feed would split the line. The
// empty text is settled first, since front() and back() need a character; it is written as NAME=
// and reads back as empty.
bool NeedsQuotes(const std::string& text) {
  if (text.empty()) return false;
  if (IsBlank(text.front()) || IsBlank(text.back()) || text.front() == '"') return true;
  for (char c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

// The counterpart of DecodeValue: each escape written here is one that it reads. Backslashes are
// doubled only inside quotes, because a plain text is read without escapes. Bytes from 0x80 up
// pass through unchanged, so UTF-8 stays readable in the file.
std::string EncodeValue(const std::string& text) {
  if (!NeedsQuotes(text)) return text;
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (IsControl(c)) {
          out += "\\x";
          AppendHexByte(out, static_cast<uint8_t>(c), true);
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

bool HasControl(const std::string& s) {
  for (char c : s) {
    if (IsControl(c)) return true;
  }
  return false;
}

// A subkey passes only if Classify would read the same name back from its section line: outer
// blanks would be trimmed away, and a line feed would break the line in two.
bool FitsSectionLine(const std::string& subkey) {
  return !subkey.empty() && Trim(subkey).size() == subkey.size() && !HasControl(subkey);
}

// An "=" in the name would move the split, as Classify cuts at the first one, and a leading "[",
// ";" or "#" would turn the entry into a section line or a comment.
bool FitsEntryLine(const std::string& name) {
  return !name.empty() && Trim(name).size() == name.size() && !HasControl(name) &&
         name.find('=') == std::string::npos && name.front() != '[' && name.front() != ';' &&
         name.front() != '#';
}

}  // namespace

// Works out what one line means from its text and the section state of the line before it, so
// lines must be classified in file order. A line that is not understood comes back with raw and
// the section state alone, which is enough for Text to write it again.
SettingsFile::Line SettingsFile::Classify(std::string raw, const Line* previous) {
  Line line;
  line.raw = std::move(raw);
  if (previous) {
    line.inSection = previous->inSection;
    line.sectionKey = previous->sectionKey;
  }
  const std::string_view body = Trim(line.raw);
  if (body.empty() || body.front() == ';' || body.front() == '#') return line;
  if (body.front() == '[') {
    // A broken section line ends the section above it, so its lines are not taken for
    // values of the wrong subkey.
    line.inSection = false;
    line.sectionKey.clear();
    if (body.size() >= 2 && body.back() == ']') {
      const std::string_view name = Trim(body.substr(1, body.size() - 2));
      if (!name.empty()) {
        line.isSection = true;
        line.inSection = true;
        line.sectionKey = UpperAsciiLetters(std::string(name));
      }
    }
    return line;
  }
  // The first "=" divides the line, so A=b=c is the name A with the text b=c.
  const auto eq = body.find('=');
  if (eq == std::string_view::npos || !line.inSection) return line;
  const std::string_view name = Trim(body.substr(0, eq));
  if (name.empty()) return line;
  std::string_view rest = body.substr(eq + 1);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  auto value = DecodeValue(rest);
  if (!value) return line;
  line.isEntry = true;
  line.name = std::string(name);
  line.nameKey = UpperAsciiLetters(line.name);
  line.value = std::move(*value);
  return line;
}

SettingsFile SettingsFile::Parse(std::string_view text) {
  SettingsFile file;
  if (text.substr(0, 3) == kByteOrderMark) {
    file.byteOrderMark_ = true;
    text.remove_prefix(3);
  }
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // A last line without a line feed is taken whole, and a final line feed adds no empty line:
    // "a\nb" and "a\nb\n" both give two lines.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    file.lines_.push_back(Classify(std::string(raw), file.lines_.empty() ? nullptr : &file.lines_.back()));
  }
  return file;
}

std::optional<std::string> SettingsFile::Find(const std::string& subkey, const std::string& name) const {
  const std::string sectionKey = UpperAsciiLetters(subkey);
  const std::string nameKey = UpperAsciiLetters(name);
  // The lines are searched in file order across all sections of that name, so the first match wins
  // even when the section appears twice.
  for (const Line& line : lines_) {
    if (line.isEntry && line.sectionKey == sectionKey && line.nameKey == nameKey) return CutAtNul(line.value);
  }
  return std::nullopt;
}

void SettingsFile::Set(const std::string& subkey, const std::string& name, const std::string& text) {
  // Both names are checked before any line is touched, so a refused call leaves the file's lines
  // as they were.
  if (!FitsSectionLine(subkey)) throw ERegistryError::CannotCreateKey(subkey);
  if (!FitsEntryLine(name)) throw ERegistryError::CannotWrite(name);
  const std::string sectionKey = UpperAsciiLetters(subkey);
  const std::string nameKey = UpperAsciiLetters(name);
  const std::string value = CutAtNul(text);

  bool done = false;
  // The index moves on only when the line stays: after an erase the next line already stands at i,
  // and a step would skip it.
  for (std::size_t i = 0; i < lines_.size();) {
    Line& line = lines_[i];
    if (line.isEntry && line.sectionKey == sectionKey && line.nameKey == nameKey) {
      if (done) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      // The name keeps the spelling the user gave it, as the registry keeps a value's name.
      line.raw = line.name + "=" + EncodeValue(value);
      // raw and value change together, because Text writes raw while Find reads value.
      line.value = value;
      done = true;
    }
    ++i;
  }
  if (done) return;

  Line entry;
  entry.raw = name + "=" + EncodeValue(value);
  entry.isEntry = true;
  entry.inSection = true;
  entry.sectionKey = sectionKey;
  entry.name = name;
  entry.nameKey = nameKey;
  entry.value = value;

  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The lines below a section line carry its sectionKey as well, so isSection is needed to find
    // the heading itself.
    if (!lines_[i].isSection || lines_[i].sectionKey != sectionKey) continue;
    // After the section's last line that is not blank, so the blank line before the next
    // section stays where it is.
    std::size_t end = i + 1;
    while (end < lines_.size() && !StartsSection(lines_[end].raw)) ++end;
    // With the heading at 0, entries at 1 and 2, a blank line at 3 and the next section at 4, end
    // is 4 and at becomes 3. An empty section stops at i + 1, directly below its heading.
    std::size_t at = end;
    while (at > i + 1 && Trim(lines_[at - 1].raw).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    return;
  }

  if (lines_.empty()) {
    lines_.push_back(Classify("; Settings of Vazorevuviz OV and zuzazo. Edit as NAME=TEXT; a text with", nullptr));
    lines_.push_back(Classify("; blanks at either end or control characters goes in \"quotes\" with \\ escapes.", &lines_.back()));
  }
  // One blank line sets the new section apart, unless the file already ends in one.
  if (!Trim(lines_.back().raw).empty()) lines_.push_back(Classify("", &lines_.back()));
  lines_.push_back(Classify("[" + subkey + "]", &lines_.back()));
  lines_.push_back(entry);
}

std::string SettingsFile::Text() const {
  std::string text = byteOrderMark_ ? kByteOrderMark : "";
  for (const Line& line : lines_) {
    text += line.raw;
    // A line that itself ends in CR gets one more, which reading takes off again.
    text += !line.raw.empty() && line.raw.back() == '\r' ? "\r\n" : "\n";
  }
  return text;
}

}  // namespace uGlobal
