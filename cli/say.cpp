// The language of zuzazo's own texts in one run.
#include "say.h"

namespace zuzazo {

namespace {

// One plain variable for the whole process, without a lock. Only SpokenLanguageScope writes it.
int32_t spoken = 2;

}  // namespace

int32_t LanguageOfCode(std::string_view code) {
  if (code == "de") return 1;
  if (code == "en") return 2;
  if (code == "fr") return 3;
  return 0;
}

int32_t SpokenLanguage() { return spoken; }

int32_t LanguageAskedBy(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--") break;
    // The first --lang settles the answer even when its value is missing or unknown: "--lang xx
    // --lang=de" gives 0, not 1.
    if (arg == "--lang") return i + 1 < args.size() ? LanguageOfCode(args[i + 1]) : 0;
    if (arg.rfind("--lang=", 0) == 0) return LanguageOfCode(arg.substr(7));
  }
  return 0;
}

// The old value is saved before the body overwrites it, so nested scopes must end in reverse
// order.
SpokenLanguageScope::SpokenLanguageScope(int32_t language) : previous_(spoken) { spoken = language; }

SpokenLanguageScope::~SpokenLanguageScope() { spoken = previous_; }

std::string Say(const uGlobal::Texts& texts) {
  // A run speaks one of the three; outside one (a language not settled) it speaks English.
  return uGlobal::Text(uGlobal::LanguageOr(spoken, 2), texts);
}

std::string Say(const uGlobal::Texts& texts, std::initializer_list<std::string_view> pieces) {
  return uGlobal::Filled(Say(texts), pieces);
}

}  // namespace zuzazo
