// The channels of a record's value columns: unit, factor, offset and limits per column, as a
// profile of the settings holds them in one text per record kind, and what the texts mean.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uGlobal {

// One value column's channel. The measured value is the table's number (the stored value with
// its decimal places) times factor plus offset; the limits are in measured values.
struct Channel {
  std::string unit;              // UTF-8, e.g. "°C"; empty: none
  double factor = 1;
  double offset = 0;
  std::optional<double> lower;   // a value below it is outside
  std::optional<double> upper;   // a value above it is outside
  bool operator==(const Channel&) const = default;
};

// Why a channels text is refused.
enum class ChannelFault {
  kNone,
  kTooManyColumns,  // more than 21 columns
  kTooManyFields,   // a column of more than five fields
  kNotANumber,      // a factor, offset or limit that is no number (the field in `field`)
  kZeroFactor,      // a factor of 0: every value would be the offset
  kLimitsCrossed,   // a lower limit not below the upper one
  kUnitCharacter,   // a unit holding a control character
};
struct ChannelReading {
  std::vector<Channel> channels;  // one per column given; a column left empty is the default
  ChannelFault fault = ChannelFault::kNone;
  std::size_t column = 0;         // the column (from 1) at fault
  std::string field;              // the field at fault, as written
};

// A channels text: the columns in order, ";" between two, each
// "UNIT|FACTOR|OFFSET|LOWER|UPPER" with fields left out or empty for none (factor 1, offset 0,
// no limit), numbers written with "." or "," as the decimal sign, blanks around fields ignored:
// "°C|0.1|0|2|8;%rF||||80" gives column 1 in °C, a tenth of the table's number, limits 2 and
// 8, and column 2 in %rF with the upper limit 80. An empty text: no channels.
ChannelReading ParseChannels(std::string_view text);

// Why the text is refused, in language (1 German, 2 English, 3 French; German for another):
// a sentence naming the column and the field. Empty for a text that passes.
std::string ChannelFaultText(const ChannelReading& reading, int32_t language);

// The gas constant's share of the mean kinetic temperature: ΔH / R in kelvin for an
// activation energy ΔH in kJ/mol (83.144 kJ/mol gives 10000 K).
double ActivationOverGasConstant(double kilojoulesPerMole);

// A number as the channels texts and the activation energy write it: "." or "," as the
// decimal sign, an optional sign, no exponent; none for anything else.
std::optional<double> ParseSettingNumber(std::string_view text);

}  // namespace uGlobal
