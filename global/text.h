// Text helpers: UTF-8 <-> Windows-1252, and the choice of a text by interface language.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace uGlobal {

// UTF-8 to Windows-1252. A character that code page 1252 lacks becomes "?"; bytes that are
// no valid UTF-8 pass through unchanged, so text that already is cp1252 survives.
std::string Utf8ToCp1252(std::string_view utf8);

// True when every character of the UTF-8 text has a byte in code page 1252, so that
// Utf8ToCp1252 keeps it; false for a character it would write as "?" and for bytes that are
// no valid UTF-8.
bool FitsCp1252(std::string_view utf8);

// Windows-1252 to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 controls of the same number, so no byte is lost.
std::string Cp1252ToUtf8(std::string_view cp1252);

// The first character of a UTF-8 text (one code point, its whole byte sequence); empty for
// an empty text.
std::string FirstCharacter(std::string_view utf8);

// The three versions of one text the program shows.
struct Texts {
  const char* de;  // Language 1
  const char* en;  // Language 2
  const char* fr;  // Language 3
};

// The punctuation between a name and what follows it, and between two clauses: French sets a
// blank before the colon and the semicolon.
constexpr Texts kColon{": ", ": ", " : "};
constexpr Texts kSemicolon{"; ", "; ", " ; "};

// The version for language, tested against 1, 2 and 3 in turn; nullptr for any other value,
// for which the program shows nothing. The window's own texts are chosen so; a phrasebook is
// read with Text.
const char* ByLanguage(int language, const Texts& texts);

// The version of texts for language (1 German, 2 English, 3 French), as every phrasebook is
// read; empty for any other language, for which the program shows nothing. A caller that
// shows something all the same (the command line speaks English) says so where it asks.
std::string Text(int language, const Texts& texts);

// language when it has texts (1, 2 or 3), else fallback: for the few places that show a text
// in any case (Text(LanguageOr(language, 1), texts) is German for a language without texts).
constexpr int LanguageOr(int language, int fallback) { return language >= 1 && language <= 3 ? language : fallback; }

// pattern with each "%s" or "%d" replaced by the next of pieces, in order ("Datensatz %s",
// {"007"}: "Datensatz 007"); a mark without a piece left stays as it is.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> pieces);

// The two hexadecimal digits of byte appended to out, lower case unless upperCase.
void AppendHexByte(std::string& out, uint8_t byte, bool upperCase = false);

// Upper case of the letters a to z only; every other byte stays as it is.
std::string UpperAsciiLetters(std::string text);

// Walks a UTF-8 text that came from outside (the logger's memory, a settings store): runs of
// ordinary text go to text, each control character (C0, DEL, C1) to control as "\xNN", so
// that a terminal or a page can show it without being driven by it.
void SplitControls(std::string_view utf8, const std::function<void(std::string_view)>& text,
                   const std::function<void(std::string_view)>& control);

// ---- JSON and HTML ------------------------------------------------------------------------------
// The one JSON string writer and the one HTML escaper of the program: the archive's sidecars,
// `zuzazo inspect --json` and the report write through them.

// Where a JSON text goes: a file or a console, or inside an HTML script element, where "<",
// ">" and "&" must not appear as themselves (they could end the element).
enum class JsonPlace { kAnywhere, kInScript };

// Appends utf8 as a JSON string: in quotation marks, with the quotation mark and the backslash
// escaped, line feed, carriage return and tab as \n, \r and \t, every other byte below 0x20
// as \u00XX (capital hex digits); in a script also "<", ">" and "&" as \u003C, \u003E and
// \u0026. Valid UTF-8 stays as it is; each byte that is no part of a valid UTF-8 sequence
// becomes \uFFFD, so that any bytes (a file or port name) make valid JSON.
void AppendJsonString(std::string& out, std::string_view utf8, JsonPlace place = JsonPlace::kAnywhere);
std::string JsonString(std::string_view utf8, JsonPlace place = JsonPlace::kAnywhere);

// Appends text for an HTML page, in an element or in a quoted attribute: "&", "<", ">", the
// quotation mark and the apostrophe as character references; every other byte as it is.
void AppendHtmlEscaped(std::string& out, std::string_view text);
std::string HtmlEscaped(std::string_view text);

}  // namespace uGlobal
