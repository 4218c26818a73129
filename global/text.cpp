// UTF-8 and Windows-1252, and texts by language.
#include "text.h"

#include <cstdint>
#include <cstdio>

namespace uGlobal {
namespace {

// Code points of the bytes 0x80 to 0x9F of code page 1252; the unassigned ones keep their
// C1 control code so that a round trip loses nothing.
constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Has no four-byte form: callers pass only kHighTable entries or single byte values, all below
// 0x10000. For example, 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at text[i] and its code point; 0 when it is not valid.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t len;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid; without this check the loop below
  // would read past the view.
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point for each length, indexed by len. C0 80 decodes to 0, below the 0x80 that
  // two bytes require, so it is rejected as overlong, as are surrogates and values above 0x10FFFF.
  static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    uint32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) {
      // An invalid byte is copied unchanged and only that one is skipped, so decoding resumes at
      // the very next byte.
      out += utf8[i++];
      continue;
    }
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    // Stays '?' for a code point the code page lacks. U+20AC is found at index 0 and becomes byte
    // 0x80.
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (kHighTable[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

// Works by a round trip. A character replaced by '?' comes back different, and so does invalid
// UTF-8, since the way back yields only valid sequences; both give false.
bool FitsCp1252(std::string_view utf8) { return Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8; }

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char c : cp1252) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      AppendUtf8(out, kHighTable[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string FirstCharacter(std::string_view utf8) {
  if (utf8.empty()) return {};
  uint32_t cp = 0;
  const std::size_t len = DecodeUtf8(utf8, 0, cp);
  // An invalid first byte is returned alone, so a text that is not empty never gives an empty
  // result.
  return std::string(utf8.substr(0, len == 0 ? 1 : len));
}

const char* ByLanguage(int language, const Texts& texts) {
  const char* chosen = nullptr;
  if (language == 1) chosen = texts.de;
  if (language == 2) chosen = texts.en;
  if (language == 3) chosen = texts.fr;
  return chosen;
}

std::string Text(int language, const Texts& texts) {
  const char* chosen = ByLanguage(language, texts);
  // A language outside 1 to 3 leaves chosen null, and building a std::string from a null pointer
  // is undefined; it becomes an empty text instead.
  return chosen ? chosen : std::string();
}

// Bytes from 0x80 up are left alone, so UTF-8 sequences stay intact and the result does not depend
// on the C locale.
std::string UpperAsciiLetters(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Puts the pieces in order in place of "%s" and "%d", which are treated alike. Inserted text is
// not searched for placeholders. With one piece "3", "%s of %d" becomes "3 of %d"; surplus pieces
// are dropped.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> pieces) {
  std::string text;
  text.reserve(pattern.size());
  auto piece = pieces.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
        piece != pieces.end()) {
      text += *piece++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

void AppendHexByte(std::string& out, uint8_t byte, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  out.push_back(digits[byte >> 4]);
  out.push_back(digits[byte & 0x0F]);
}

// Calls text and control in the order of the input: "a", a tab and "b" give text "a", control
// "\x09", text "b". The view handed to control points into a local string and must be copied if it
// is kept beyond the call.
void SplitControls(std::string_view utf8, const std::function<void(std::string_view)>& text,
                   const std::function<void(std::string_view)>& control) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
    const bool c1 = byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    if (byte >= 0x20 && byte != 0x7F && !c1) continue;
    if (i > run) text(utf8.substr(run, i - run));
    // Stepping i onto the second byte consumes the whole pair, so C2 85 is reported once, as
    // "\x85", and the next run starts after it.
    const unsigned code = c1 ? static_cast<unsigned char>(utf8[++i]) : byte;
    std::string escaped = "\\x";
    AppendHexByte(escaped, static_cast<uint8_t>(code), true);
    control(escaped);
    run = i + 1;
  }
  if (run < utf8.size()) text(utf8.substr(run));
}

// ---- JSON and HTML ------------------------------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view utf8, JsonPlace place) {
  out.push_back('"');
  for (std::size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      // A name from the file system or a device may hold any bytes; JSON holds only Unicode.
      uint32_t cp = 0;
      const std::size_t len = DecodeUtf8(utf8, i, cp);
      if (len == 0) {
        out += "\\uFFFD";
        ++i;
      } else {
        out.append(utf8.substr(i, len));
        i += len;
      }
      continue;
    }
    ++i;
    switch (c) {
      // Each continue goes on with the outer for loop, skipping the general handling below the
      // switch.
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    const bool endsElement = place == JsonPlace::kInScript && (c == '<' || c == '>' || c == '&');
    if (byte < 0x20 || endsElement) {
      // Six characters and the closing NUL need seven bytes, as byte is below 0x80 here.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      out += escaped;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string JsonString(std::string_view utf8, JsonPlace place) {
  std::string out;
  AppendJsonString(out, utf8, place);
  return out;
}

// Every character is escaped once in a single pass, so text that is already escaped is escaped
// again: "&lt;" becomes "&amp;lt;". Both quote marks are replaced, which lets the result stand in
// a quoted attribute value too.
void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  AppendHtmlEscaped(out, text);
  return out;
}

}  // namespace uGlobal
