// The parser of a command's options and words.
#include "arg_parser.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "cli_texts.h"
#include "say.h"
#include "uGlobal.h"

namespace zuzazo {

void ArgParser::Flag(const std::string& name, bool* target) {
  options_.push_back({name, false, [target](const std::string&) { *target = true; }});
}

void ArgParser::Value(const std::string& name, std::function<void(const std::string&)> take) {
  options_.push_back({name, true, std::move(take)});
}

void ArgParser::Value(const std::string& name, std::optional<std::string>* target) {
  Value(name, [target](const std::string& text) { *target = text; });
}

const ArgParser::Option* ArgParser::Find(const std::string& name) const {
  for (const Option& option : options_) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

bool ArgParser::Parse(const std::vector<std::string>& args) {
  // --help wins over everything else, also over mistakes around it.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return false;
  }
  positionals_.clear();
  std::set<std::string> given;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A negative number ("-1") is a word, not an option.
    const bool word = arg.size() < 2 || arg[0] != '-' || (arg[1] >= '0' && arg[1] <= '9');
    if (optionsEnded || word) {
      positionals_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* option = Find(name);
    if (!option) {
      throw UsageError(Say(cli_words::kUnknownOption, {name}));
    }
    if (!option->takesValue) {
      if (equals != std::string::npos) {
        throw UsageError(Say(cli_words::kOptionTakesNoValue, {name}));
      }
      option->take({});
      continue;
    }
    // A second value would silently win over the first: which one the user meant is unknown.
    if (!given.insert(name).second) {
      throw UsageError(Say(cli_words::kOptionIsGivenTwice, {name}));
    }
    if (equals != std::string::npos) {
      option->take(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      option->take(args[++i]);
    } else {
      throw UsageError(Say(cli_words::kOptionNeedsValue, {name}));
    }
  }
  return true;
}

void ArgParser::ExpectPositionals(std::size_t min, std::size_t max, const char* what) const {
  ExpectPositionals(min, max, uGlobal::Texts{what, what, what});
}

void ArgParser::ExpectPositionals(std::size_t min, std::size_t max, const uGlobal::Texts& what) const {
  if (positionals_.size() < min) throw UsageError(Say(cli_words::kMissing, {Say(what)}));
  if (positionals_.size() > max) {
    throw UsageError(Say(cli_words::kUnexpectedArgument, {positionals_[max]}));
  }
}

std::string ArgParser::Output() const {
  ExpectPositionals(1, 1, cli_words::kOutputWhat);
  const std::string& output = positionals_[0];
  if (output.empty()) {
    throw UsageError(Say(cli_words::kOutputEmpty));
  }
  // The tables are named after OUTPUT less its extension: a folder would give them no name of
  // their own ("000.TXT", or a hidden ".000.TXT" for "..").
  const std::string last = uGlobal::FileNamePart(output);
  std::error_code ec;
  if (last.empty() || last == "." || last == ".." || std::filesystem::is_directory(uGlobal::PathOf(output), ec)) {
    throw UsageError(
        Say(cli_words::kOutputIsAFolder, {output, last.empty() ? output : output + uGlobal::PathSeparator()}));
  }
  return output;
}

int64_t NumberOption(const std::string& option, const std::string& text, int64_t min, int64_t max) {
  const bool negative = min < 0 && !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    throw UsageError(Say(cli_words::kWantsAWholeNumber, {option, text}));
  }
  // Past 2^40 the number is beyond any limit a caller gives; stopping there keeps the sum
  // clear of overflow.
  int64_t magnitude = 0;
  for (const char c : digits) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > (int64_t{1} << 40)) break;
  }
  const int64_t number = negative ? -magnitude : magnitude;
  if (number < min) {
    throw UsageError(Say(cli_words::kTooSmall, {option, text}));
  }
  if (number > max) {
    throw UsageError(Say(cli_words::kTooLarge, {option, text}));
  }
  return number;
}

}  // namespace zuzazo
