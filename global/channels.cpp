// The channels texts of the settings: parsing, their reasons, and the numbers they hold.
#include "channels.h"

#include <cmath>

#include "text.h"

namespace uGlobal {

namespace {

// Turns a channels text of the settings into one Channel per column, or into the reason it is
// refused. ParseChannels splits the text at ";" and each column at "|", trims spaces and reads the
// numbers through ParseSettingNumber. The first fault ends the parse, and the channels read before
// it stay in the ChannelReading, so fault has to be looked at before channels is used.
// ChannelFaultText builds its sentence from that same reading, using the column and field stored
// with the fault.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<double> ParseSettingNumber(std::string_view text) {
  text = Trimmed(text);
  // This return also makes the look at text[0] for a sign valid.
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  // One sign is consumed, whichever it is. A second sign or a blank behind it meets the loop's
  // refusal, so "+-5" and "- 5" are no numbers.
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  double value = 0;
  bool digits = false, point = false;
  double scale = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        // Each decimal digit weighs a tenth of the one before: "1,25" gives 1, then adds 2 * 0.1
        // and 5 * 0.01.
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else if ((c == '.' || c == ',') && !point) {
      // Only one decimal sign is taken, so a text with a thousands separator such as "1.234,5" is
      // refused.
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Digits are required, so "-" and "." fail while "5." and ".5" pass. The sign is applied
  // afterwards, so the bound of 1e12 holds for the magnitude of negative numbers too.
  if (!digits || !std::isfinite(value) || value > 1e12) return std::nullopt;
  return negative ? -value : value;
}

ChannelReading ParseChannels(std::string_view text) {
  ChannelReading r;
  // Only a text that is blank as a whole gives no channels; a lone ";" gives two default ones.
  if (Trimmed(text).empty()) return r;
  std::size_t column = 0;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(';', begin);
    const std::string_view part = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    ++column;
    // A ";" at the end opens one more, empty column, so 21 columns followed by ";" are refused as
    // well.
    if (column > 21) {
      r.fault = ChannelFault::kTooManyColumns;
      r.column = column;
      return r;
    }
    std::vector<std::string_view> fields;
    // The loop pushes before it tests for the end, so even an empty column has fields[0].
    for (std::size_t from = 0;;) {
      const std::size_t bar = part.find('|', from);
      fields.push_back(Trimmed(part.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    const auto refuse = [&](ChannelFault fault, std::string_view field) {
      r.fault = fault;
      r.column = column;
      r.field = std::string(field);
      return r;
    };
    if (fields.size() > 5) return refuse(ChannelFault::kTooManyFields, part);
    Channel c;
    c.unit = std::string(fields[0]);
    // The bytes are compared unsigned: as signed chars the UTF-8 bytes from 0x80 up would be
    // negative, and "°C" would be refused as a control character.
    for (const unsigned char ch : c.unit) {
      if (ch < 0x20 || ch == 0x7F) return refuse(ChannelFault::kUnitCharacter, fields[0]);
    }
    double* numbers[] = {&c.factor, &c.offset};
    for (std::size_t k = 1; k < fields.size(); ++k) {
      // An empty field keeps the default of Channel: factor 1, offset 0, no limit.
      if (fields[k].empty()) continue;
      const std::optional<double> number = ParseSettingNumber(fields[k]);
      if (!number) return refuse(ChannelFault::kNotANumber, fields[k]);
      if (k <= 2) *numbers[k - 1] = *number;
      if (k == 3) c.lower = number;
      if (k == 4) c.upper = number;
    }
    // The default factor is 1, so a 0 here was read from fields[1], which therefore exists.
    if (c.factor == 0) return refuse(ChannelFault::kZeroFactor, fields[1]);
    // Equal limits are refused too; a single limit has nothing to be compared with and passes.
    if (c.lower && c.upper && !(*c.lower < *c.upper)) return refuse(ChannelFault::kLimitsCrossed, part);
    r.channels.push_back(std::move(c));
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return r;
}

std::string ChannelFaultText(const ChannelReading& r, int32_t language) {
  // German for a language without texts.
  const auto in = [language](const Texts& texts) { return Text(LanguageOr(language, 1), texts); };
  const std::string column = std::to_string(r.column);
  switch (r.fault) {
    case ChannelFault::kNone: return {};
    case ChannelFault::kTooManyColumns:
      // The 21 is written out in each language and has to follow the limit in ParseChannels.
      return in({"Die Kanäle haben höchstens 21 Spalten, getrennt durch „;“.",
                 "The channels take at most 21 columns, separated by “;”.",
                 "Les canaux comptent au plus 21 colonnes, séparées par « ; »."});
    case ChannelFault::kTooManyFields:
      return Filled(in({"Spalte %s der Kanäle hat mehr als fünf Felder (Einheit|Faktor|Versatz|untere|obere Grenze): „%s“.",
                        "Column %s of the channels has more than five fields (unit|factor|offset|lower|upper limit): “%s”.",
                        "La colonne %s des canaux a plus de cinq champs (unité|facteur|décalage|limite basse|haute) : "
                        "« %s »."}),
                    {column, r.field});
    case ChannelFault::kNotANumber:
      return Filled(in({"In Spalte %s der Kanäle ist „%s“ keine Zahl.", "In column %s of the channels “%s” is no number.",
                        "Dans la colonne %s des canaux, « %s » n'est pas un nombre."}),
                    {column, r.field});
    case ChannelFault::kZeroFactor:
      return Filled(in({"Spalte %s der Kanäle hat den Faktor 0: jeder Wert wäre der Versatz.",
                        "Column %s of the channels has the factor 0: every value would be the offset.",
                        "La colonne %s des canaux a le facteur 0 : chaque valeur serait le décalage."}),
                    {column});
    case ChannelFault::kLimitsCrossed:
      return Filled(in({"In Spalte %s der Kanäle liegt die untere Grenze nicht unter der oberen: „%s“.",
                        "In column %s of the channels the lower limit is not below the upper one: “%s”.",
                        "Dans la colonne %s des canaux, la limite basse n'est pas sous la limite haute : « %s »."}),
                    {column, r.field});
    case ChannelFault::kUnitCharacter:
      return Filled(in({"Die Einheit in Spalte %s der Kanäle enthält ein Steuerzeichen.",
                        "The unit in column %s of the channels holds a control character.",
                        "L'unité de la colonne %s des canaux contient un caractère de contrôle."}),
                    {column});
  }
  return {};
}

double ActivationOverGasConstant(double kilojoulesPerMole) {
  constexpr double kGasConstant = 8.314462618;  // J/(mol K)
  // The factor 1000 turns kJ into J, the unit of the constant.
  return kilojoulesPerMole * 1000.0 / kGasConstant;
}

}  // namespace uGlobal
