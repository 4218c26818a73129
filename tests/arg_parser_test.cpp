// Tests of the parser of a command's options and words: the forms of an option, the words, the
// end of the options, --help, and the mistakes that stop a command before it runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arg_parser.h"

namespace zuzazo {
namespace {

// Each row gets a fresh parser with a flag, a stored value and a value handed to a callback, so
// nothing carries over from row to row. Parse must then either throw the row's text or leave the
// row's words, flag, format and list.
TEST(ArgParser, OptionsWordsAndMistakes) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool parsed;                            // false: --help was asked
    std::vector<std::string> words;
    bool quiet;                             // the flag -q
    // Empty braces mean that the option was not given, which is not the same as "", the value that
    // --format= stores.
    std::optional<std::string> format;      // the value of --format
    std::vector<std::string> lists;         // what --list handed on
    const char* error;                      // the UsageError's text; nullptr for none
  } cases[] = {
      {"nothing", {}, true, {}, false, {}, {}, nullptr},
      {"a value after its option", {"--format", "csv", "M.txt"}, true, {"M.txt"}, false, "csv", {}, nullptr},
      {"a value behind =", {"--format=csv"}, true, {}, false, "csv", {}, nullptr},
      {"an empty value behind =", {"--format="}, true, {}, false, "", {}, nullptr},
      {"a value that begins with -", {"--format", "-x"}, true, {}, false, "-x", {}, nullptr},
      {"a flag", {"M.txt", "-q"}, true, {"M.txt"}, true, {}, {}, nullptr},
      {"words in order around options", {"a", "--format", "txt", "b", "-q", "c"}, true, {"a", "b", "c"}, true, "txt",
       {}, nullptr},
      {"a negative number is a word", {"-1", "-25"}, true, {"-1", "-25"}, false, {}, {}, nullptr},
      {"- is a word", {"-"}, true, {"-"}, false, {}, {}, nullptr},
      {"-- ends the options", {"--", "-q", "--format", "--help"}, true, {"-q", "--format", "--help"}, false, {}, {},
       nullptr},
      {"an option that hands its value on", {"--list", "a", "-q"}, true, {}, true, {}, {"a"}, nullptr},
      {"--help", {"M.txt", "--help"}, false, {}, false, {}, {}, nullptr},
      {"-h", {"-h"}, false, {}, false, {}, {}, nullptr},
      {"--help wins over a mistake", {"--colour", "--help"}, false, {}, false, {}, {}, nullptr},
      {"--help behind -- is a word", {"--", "--help"}, true, {"--help"}, false, {}, {}, nullptr},
      {"an unknown option", {"--colour", "red"}, true, {}, false, {}, {}, "unknown option '--colour'"},
      {"an unknown short option", {"-x"}, true, {}, false, {}, {}, "unknown option '-x'"},
      {"a flag given a value", {"-q=yes"}, true, {}, false, {}, {}, "option '-q' takes no value"},
      {"a value missing", {"M.txt", "--format"}, true, {}, false, {}, {}, "option '--format' needs a value"},
      {"a value given twice", {"--format", "txt", "--format=csv"}, true, {}, false, {}, {},
       "option '--format' is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ArgParser parser("usage: zuzazo test [-q] [--format F] WORDS\n");
    bool quiet = false;
    std::optional<std::string> format;
    std::vector<std::string> lists;
    parser.Flag("-q", &quiet);
    parser.Value("--format", &format);
    // The callback form stores nothing itself: it is called with the option's value, so --list a
    // leaves one entry, a.
    parser.Value("--list", [&lists](const std::string& text) { lists.push_back(text); });
    // A row with an error is done once its text is compared; its words and values are not looked
    // at. Without the ADD_FAILURE, a Parse that returned normally would pass unnoticed.
    if (c.error) {
      try {
        parser.Parse(c.args);
        ADD_FAILURE() << "no UsageError";
      } catch (const UsageError& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      continue;
    }
    EXPECT_EQ(parser.Parse(c.args), c.parsed);
    // Once help was asked, only the false result counts, so "M.txt --help" expects no words
    // although one stands before the option.
    if (!c.parsed) continue;
    EXPECT_EQ(parser.Positionals(), c.words);
    EXPECT_EQ(quiet, c.quiet);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(lists, c.lists);
  }
}

// Parse accepts however many words there are; their number is checked by a call of its own, with
// both limits included. With 1 and 2, no word gives "missing DUMP", using the name passed in, and
// a third word is named as the unexpected one.
TEST(ArgParser, ExpectedWords) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::size_t min, max;
    const char* error;  // nullptr: the words are as expected
  } cases[] = {
      {"as many as the least", {"a"}, 1, 2, nullptr},
      {"as many as the most", {"a", "b"}, 1, 2, nullptr},
      {"too few", {}, 1, 2, "missing DUMP"},
      {"too many", {"a", "b", "c"}, 1, 2, "unexpected argument 'c'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ArgParser parser("usage: zuzazo test DUMP [DUMP]\n");
    // Parse has to succeed first, so that an error below can only come from the count.
    ASSERT_TRUE(parser.Parse(c.args));
    if (!c.error) {
      EXPECT_NO_THROW(parser.ExpectPositionals(c.min, c.max, "DUMP"));
      continue;
    }
    try {
      parser.ExpectPositionals(c.min, c.max, "DUMP");
      ADD_FAILURE() << "no UsageError";
    } catch (const UsageError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// Output wants exactly one word and tells a missing word from an empty one. The names "." and ".."
// are refused by their text, as neither could name a file.
TEST(ArgParser, TheOutputNamesTablesAndNoFolder) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* error;  // the start of the UsageError's text; nullptr: the output is the word
  } cases[] = {
      {"a file name", {"Messung.txt"}, nullptr},
      {"none", {}, "missing OUTPUT"},
      {"two", {"a.txt", "b.txt"}, "unexpected argument 'b.txt'"},
      {"empty", {""}, "OUTPUT is empty"},
      {"the folder here", {"."}, "OUTPUT '.' names a folder"},
      {"the folder above", {".."}, "OUTPUT '..' names a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ArgParser parser("usage: zuzazo test OUTPUT\n");
    ASSERT_TRUE(parser.Parse(c.args));
    if (!c.error) {
      // The word comes back unchanged: Messung.txt stays Messung.txt, with no number or folder
      // added.
      EXPECT_EQ(parser.Output(), c.args[0]);
      continue;
    }
    try {
      parser.Output();
      ADD_FAILURE() << "no UsageError";
    } catch (const UsageError& e) {
      // rfind from position 0 can match only at the very start, so the message may go on after the
      // expected text.
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
  }
}

TEST(ArgParser, TheUsageIsFittedToTheTerminal) {
  // The line is 15 + 40 + 1 + 40 = 96 columns wide, and the space between the two long runs gives
  // a place to break it.
  const std::string wide = "  --format F   " + std::string(40, 'x') + " " + std::string(40, 'y') + "\n";
  const ArgParser parser("usage: zuzazo test\n" + wide);
  EXPECT_EQ(parser.Usage(), FitHelp("usage: zuzazo test\n" + wide));
  // Walks the text line by line, with at moving just past each line feed. The last line must end
  // in one too: find would otherwise give npos, and npos + 1 is 0, the start again.
  for (std::size_t at = 0, end; at < parser.Usage().size(); at = end + 1) {
    end = parser.Usage().find('\n', at);
    EXPECT_LE(Columns(parser.Usage().substr(at, end - at)), kHelpWidth);
  }
}

}  // namespace
}  // namespace zuzazo
