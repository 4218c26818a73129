// The parser of a command's options and words.
#include "arg_parser.h"

#include <filesystem>
#include <set>
#include <system_error>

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
      throw UsageError(Say({"unbekannte Option '%s'", "unknown option '%s'", "option inconnue '%s'"}, {name}));
    }
    if (!option->takesValue) {
      if (equals != std::string::npos) {
        throw UsageError(Say({"Option '%s' nimmt keinen Wert", "option '%s' takes no value",
                              "l'option '%s' ne prend pas de valeur"},
                             {name}));
      }
      option->take({});
      continue;
    }
    // A second value would silently win over the first: which one the user meant is unknown.
    if (!given.insert(name).second) {
      throw UsageError(Say({"Option '%s' ist zweimal angegeben", "option '%s' is given twice",
                            "l'option '%s' est donnée deux fois"},
                           {name}));
    }
    if (equals != std::string::npos) {
      option->take(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      option->take(args[++i]);
    } else {
      throw UsageError(
          Say({"Option '%s' braucht einen Wert", "option '%s' needs a value", "l'option '%s' demande une valeur"},
              {name}));
    }
  }
  return true;
}

void ArgParser::ExpectPositionals(std::size_t min, std::size_t max, const char* what) const {
  ExpectPositionals(min, max, uGlobal::Texts{what, what, what});
}

void ArgParser::ExpectPositionals(std::size_t min, std::size_t max, const uGlobal::Texts& what) const {
  if (positionals_.size() < min) throw UsageError(Say({"es fehlt %s", "missing %s", "il manque %s"}, {Say(what)}));
  if (positionals_.size() > max) {
    throw UsageError(Say({"unerwartetes Argument '%s'", "unexpected argument '%s'", "argument inattendu '%s'"},
                         {positionals_[max]}));
  }
}

std::string ArgParser::Output() const {
  ExpectPositionals(1, 1,
                    uGlobal::Texts{"OUTPUT, der Dateiname, nach dem die Tabellen heißen",
                                   "OUTPUT, the file name that the tables are named after",
                                   "OUTPUT, le nom de fichier d'après lequel les tables sont nommées"});
  const std::string& output = positionals_[0];
  if (output.empty()) {
    throw UsageError(Say({"OUTPUT ist leer; es benennt die Tabellen, z. B. Messung.txt",
                          "OUTPUT is empty; it names the tables, e.g. Messung.txt",
                          "OUTPUT est vide ; il nomme les tables, p. ex. Messung.txt"}));
  }
  // The tables are named after OUTPUT less its extension: a folder would give them no name of
  // their own ("000.TXT", or a hidden ".000.TXT" for "..").
  const std::string last = uGlobal::FileNamePart(output);
  std::error_code ec;
  if (last.empty() || last == "." || last == ".." || std::filesystem::is_directory(uGlobal::PathOf(output), ec)) {
    throw UsageError(Say({"OUTPUT '%s' nennt einen Ordner; die Tabellen darin benennen, z. B. %sMessung.txt",
                          "OUTPUT '%s' names a folder; name the tables in it, e.g. %sMessung.txt",
                          "OUTPUT '%s' nomme un dossier ; nommer les tables dedans, p. ex. %sMessung.txt"},
                         {output, last.empty() ? output : output + uGlobal::PathSeparator()}));
  }
  return output;
}

int64_t NumberOption(const std::string& option, const std::string& text, int64_t min, int64_t max) {
  const bool negative = min < 0 && !text.empty() && text[0] == '-';
  const std::string digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
    throw UsageError(Say({"%s will eine ganze Zahl, nicht '%s'", "%s wants a whole number, not '%s'",
                          "%s veut un nombre entier, pas '%s'"},
                         {option, text}));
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
    throw UsageError(Say({"%s ist zu klein: %s", "%s is too small: %s", "%s est trop petit : %s"}, {option, text}));
  }
  if (number > max) {
    throw UsageError(Say({"%s ist zu groß: %s", "%s is too large: %s", "%s est trop grand : %s"}, {option, text}));
  }
  return number;
}

}  // namespace zuzazo
