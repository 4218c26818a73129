// Tests of the error texts, the error box text, the Windows-1252 helpers and the quoting for
// JSON and HTML.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "uGlobal.h"

namespace uGlobal {
namespace {

// Six codes have a text of their own, which stands without the number; 32 stands for a code that
// has none and is shown by the general text with its number.
TEST(ErrorTexts, InOutErrorsByCode) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {2, "Datei nicht gefunden"},
      {3, "Ungültiger Dateiname"},
      {4, "Zu viele geöffnete Dateien"},
      {5, "Dateizugriff verweigert"},
      {100, "Versuch hinter dem Dateiende zu lesen"},
      {101, "Zu wenig Speicherplatz"},
      {32, "E/A-Fehler 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The exception is a temporary that lives to the end of this statement, so the pointer from
    // what() is still valid while the texts are compared.
    EXPECT_STREQ(EInOutError(c.code).what(), c.text);
  }
}

TEST(ErrorTexts, FilledTexts) {
  EXPECT_STREQ(EConvertError("x").what(), "'x' ist kein gültiger Integerwert");
  EXPECT_STREQ(ERegistryError::InvalidType("Nr").what(), "Ungültiger Datentyp für 'Nr'");
  EXPECT_STREQ(ERegistryError::CannotCreateKey("COMPort").what(), "Erzeugung von Schlüssel COMPort misslungen");
  EXPECT_STREQ(ERegistryError::CannotWrite("Nr").what(), "Konnte Daten für 'Nr' nicht setzen");
  EXPECT_STREQ(ERegistryError::CannotRead("Nr").what(), "Konnte Daten für 'Nr' nicht holen");
  EXPECT_STREQ(ERangeError().what(), "Fehler bei Bereichsprüfung");
  EXPECT_STREQ(EIntOverflow().what(), "Integerüberlauf");
}

// The rule looks at the last character and adds a full stop only when it sorts after the point
// (0x2E). The digit 2 (0x32) and letters do, so they get one; the apostrophe (0x27) and the point
// itself do not. An empty message stays empty.
TEST(ErrorBox, FullStopAfterCharactersThatSortAfterPoint) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"Datei nicht gefunden", "Datei nicht gefunden."},
      {"Fehler bei Bereichsprüfung", "Fehler bei Bereichsprüfung."},
      {"'x' ist kein gültiger Integerwert", "'x' ist kein gültiger Integerwert."},
      {"Ungültiger Datentyp für 'Nr'", "Ungültiger Datentyp für 'Nr'"},  // "'" sorts before "."
      {"Schon da.", "Schon da."},
      {"Frage?", "Frage?."},  // "?" sorts after "."
      {"E/A-Fehler 32", "E/A-Fehler 32."},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorBoxText(c.message), c.shown);
  }
}

TEST(CheckedArithmetic, OverflowRaises) {
  // The sum is exactly the largest 32-bit unsigned value, the last one that fits; the next line
  // goes one past it and must raise instead of wrapping to 0.
  EXPECT_EQ(CheckedAdd(4294967290u, 5u), 4294967295u);
  EXPECT_THROW(CheckedAdd(4294967295u, 1u), EIntOverflow);
  EXPECT_EQ(CheckedSub(1024u, 1024u), 0u);
  EXPECT_THROW(CheckedSub(1023u, 1024u), EIntOverflow);
  CheckedArray<uint8_t, 21> table;
  // With 21 elements the last valid index is 20, so this write passes and index 21 in the next
  // line is the first one refused.
  EXPECT_NO_THROW(table[20] = 1);
  EXPECT_THROW(table[21], ERangeError);
}

TEST(Cp1252, RoundTripsEveryByte) {
  std::string all;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  // The string starts with a zero byte, so the helpers must go by its length.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, KnownCharacters) {
  // The escape \xE4 ends before the t because t is no hexadecimal digit; a letter from a to f in
  // that place would be drawn into the escape.
  EXPECT_EQ(Utf8ToCp1252("Gerät: unbekannt"), "Ger\xE4t: unbekannt");
  EXPECT_EQ(Utf8ToCp1252("mémoriser : orvi ZR"), "m\xE9moriser : orvi ZR");
  EXPECT_EQ(Utf8ToCp1252("€"), "\x80");
  EXPECT_EQ(Utf8ToCp1252("Ω"), "?");  // not in code page 1252
  EXPECT_EQ(Cp1252ToUtf8("\x80 \xB0"), "€ °");
  // The first character is counted in UTF-8, not in bytes: ä takes two bytes, and both must come
  // back.
  EXPECT_EQ(FirstCharacter("äb"), "ä");
  EXPECT_EQ(FirstCharacter(",;"), ",");
  EXPECT_EQ(FirstCharacter(""), "");
}

// Pieces fill the marks from left to right whether a mark is %s or %d, and text put in is not
// searched for marks again. Spare marks stay as they are, and spare pieces are dropped.
TEST(Filled, MarksTakeThePiecesInOrder) {
  struct Case {
    const char* name;
    const char* pattern;
    std::vector<std::string_view> pieces;
    const char* expected;
  };
  const Case cases[] = {
      {"one piece", "Datensatz %s ab.", {"007"}, "Datensatz 007 ab."},
      {"two pieces, %s and %d", "%s lässt sich nicht öffnen: %d.", {"COM3", "5"}, "COM3 lässt sich nicht öffnen: 5."},
      {"a mark without a piece stays", "%s und %s", {"a"}, "a und %s"},
      {"no mark", "Übertragung beendet.", {"x"}, "Übertragung beendet."},
      {"a piece holding a mark is not filled again", "%s/%s", {"%s", "b"}, "%s/b"},
      {"a percent sign alone at the end", "100 %", {"x"}, "100 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    // Filled takes a braced list written out here, so only cases of one or two pieces are run; a
    // case with another number would leave text empty and needs a branch of its own.
    if (c.pieces.size() == 1) text = Filled(c.pattern, {c.pieces[0]});
    if (c.pieces.size() == 2) text = Filled(c.pattern, {c.pieces[0], c.pieces[1]});
    EXPECT_EQ(text, c.expected);
  }
}

// A value below 16 keeps its leading zero, and each call appends to what out holds. The digits are
// small letters unless the third argument is true, which holds for that one call.
TEST(Hex, EveryByteAsTwoDigits) {
  std::string out;
  AppendHexByte(out, 0x00);
  AppendHexByte(out, 0x7f);
  AppendHexByte(out, 0xAB, true);
  AppendHexByte(out, 0xff);
  EXPECT_EQ(out, "007fABff");
}

// The numbers start at 1, so 0 and 4 are the nearest values outside on either side; they give a
// null pointer, which a caller must check before using the text.
TEST(Language, OnlyOneTwoAndThreeShowText) {
  const Texts texts{"de", "en", "fr"};
  EXPECT_STREQ(ByLanguage(1, texts), "de");
  EXPECT_STREQ(ByLanguage(2, texts), "en");
  EXPECT_STREQ(ByLanguage(3, texts), "fr");
  EXPECT_EQ(ByLanguage(0, texts), nullptr);
  EXPECT_EQ(ByLanguage(4, texts), nullptr);
}

// Unlike ByLanguage, Text gives an empty string for a number without texts, negative ones
// included, so its result can be used without a check.
TEST(Language, TextIsEmptyForALanguageWithoutTexts) {
  const Texts texts{"de", "en", "fr"};
  const struct {
    int language;
    const char* expected;
  } cases[] = {{1, "de"}, {2, "en"}, {3, "fr"}, {0, ""}, {4, ""}, {-1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(Text(c.language, texts), c.expected);
  }
  // A place that shows a text in any case names its language for the others.
  EXPECT_EQ(Text(LanguageOr(0, 1), texts), "de");
  EXPECT_EQ(Text(LanguageOr(7, 2), texts), "en");
  EXPECT_EQ(Text(LanguageOr(3, 1), texts), "fr");
}

// Each bad byte gets its own replacement character, so the cut sequence of two bytes gives two and
// the surrogate of three gives three. The case with the zero byte passes its length 4, since a
// string built from the bare literal would end at that byte.
TEST(Quoting, JsonStrings) {
  const struct {
    const char* what;
    std::string text;
    std::string anywhere;
    std::string inScript;
  } cases[] = {
      {"plain text and UTF-8", "Gerät €", "\"Gerät €\"", "\"Gerät €\""},
      {"quotation mark and backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "\"a\\\"b\\\\c\""},
      {"line ends and tab", "1\n2\r3\t", "\"1\\n2\\r3\\t\"", "\"1\\n2\\r3\\t\""},
      {"other controls in capital hex", std::string("\x1B[\x00\x1F", 4), "\"\\u001B[\\u0000\\u001F\"",
       "\"\\u001B[\\u0000\\u001F\""},
      {"what could end a script element", "</script>&", "\"</script>&\"", "\"\\u003C/script\\u003E\\u0026\""},
      {"nothing", "", "\"\"", "\"\""},
      // Bytes that are no UTF-8 (a file name in Latin-1, a cut sequence) would make the
      // document invalid: each becomes the replacement character.
      {"a Latin-1 byte", "G\xE4t", "\"G\\uFFFDt\"", "\"G\\uFFFDt\""},
      {"a sequence cut by the end", "\xE2\x82", "\"\\uFFFD\\uFFFD\"", "\"\\uFFFD\\uFFFD\""},
      {"an overlong slash", "\xC0\xAF", "\"\\uFFFD\\uFFFD\"", "\"\\uFFFD\\uFFFD\""},
      {"an encoded surrogate", "\xED\xA0\x80", "\"\\uFFFD\\uFFFD\\uFFFD\"", "\"\\uFFFD\\uFFFD\\uFFFD\""},
      {"a four-byte character", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"", "\"\xF0\x9F\x98\x80\""},
      {"a byte beyond Unicode", "\xF5\x80\x80\x80", "\"\\uFFFD\\uFFFD\\uFFFD\\uFFFD\"",
       "\"\\uFFFD\\uFFFD\\uFFFD\\uFFFD\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(JsonString(c.text), c.anywhere);
    EXPECT_EQ(JsonString(c.text, JsonPlace::kInScript), c.inScript);
    // Starts with a character to show that appending keeps what is already there and adds the
    // quotation marks after it.
    std::string appended = "x";
    AppendJsonString(appended, c.text);
    EXPECT_EQ(appended, "x" + c.anywhere);
  }
}

// Both kinds of quotation mark are escaped along with <, > and &, so the result also fits inside
// an attribute value; ä passes unchanged.
TEST(Quoting, HtmlText) {
  EXPECT_EQ(HtmlEscaped("<b class=\"a\">Tom & Jerry's</b> ä"),
            "&lt;b class=&quot;a&quot;&gt;Tom &amp; Jerry&#39;s&lt;/b&gt; ä");
  EXPECT_EQ(HtmlEscaped("&amp;"), "&amp;amp;");  // escaped once more, never taken as escaped
  std::string appended = "<p>";
  AppendHtmlEscaped(appended, "1 < 2");
  EXPECT_EQ(appended, "<p>1 &lt; 2");
}

}  // namespace
}  // namespace uGlobal
