// The language of zuzazo's own texts in one run (its help, usage errors, notes and
// diagnostics), and the choice of a text by it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

namespace zuzazo {

// The language that the run speaks: 1 German, 2 English, 3 French. RunCommandLine settles it
// before anything is said (SpokenLanguageScope); outside a run, as in a test that calls a
// command's parts directly, it is English.
int32_t SpokenLanguage();

// The language of a code of --lang: 1 for "de", 2 for "en", 3 for "fr"; 0 for any other.
int32_t LanguageOfCode(std::string_view code);

// The language that args ask for: the value of the first "--lang de|en|fr" or
// "--lang=de|en|fr" before a "--"; 0 when there is none (or its value is none of the three,
// which the command's parser then refuses in the language that the run speaks otherwise).
int32_t LanguageAskedBy(const std::vector<std::string>& args);

// Makes language the one that the run speaks for the lifetime of the scope, and puts the one
// before back afterwards.
class SpokenLanguageScope {
 public:
  explicit SpokenLanguageScope(int32_t language);
  ~SpokenLanguageScope();
  SpokenLanguageScope(const SpokenLanguageScope&) = delete;
  SpokenLanguageScope& operator=(const SpokenLanguageScope&) = delete;

 private:
  int32_t previous_;
};

// The version of texts in the language that the run speaks.
std::string Say(const uGlobal::Texts& texts);
// The same with each "%s" or "%d" filled by the next of pieces (uGlobal::Filled).
std::string Say(const uGlobal::Texts& texts, std::initializer_list<std::string_view> pieces);

}  // namespace zuzazo
