// Calendar dates of the logger's clock: the date a record's heading or the user gives as its
// start, why a date cannot be true, and a moment's texts (ISO 8601 and each language's own).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace uGlobal {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar; month 1 to 12.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);

struct CivilDate {
  int64_t year = 1970;
  unsigned month = 1;
  unsigned day = 1;
};
CivilDate CivilFromDays(int64_t days);

// The days of a month (1 to 12) of a year: 28 to 31.
unsigned DaysInMonth(int64_t year, unsigned month);

// A moment of the logger's clock, in minutes since 1970-01-01 00:00 of that clock (the logger
// knows no time zone: its moments are local times, wherever they were taken).
using ClockMinute = int64_t;

// Where a record starts: a date and, when given, the time of day.
struct RecordStart {
  int64_t day = 0;                  // days since 1970-01-01
  std::optional<int32_t> minuteOfDay;  // 0 to 1439; none when only the date is given
  bool operator==(const RecordStart&) const = default;
};

// Why a text that has the form of a date is none.
enum class DateFault {
  kMonth,   // the month is not 1 to 12
  kDay,     // the day is 0 or beyond the month's last (31.02., 31.04., 29.02. of 2023)
  kYear,    // the year is before 1900 or after 2099, which no logger's clock holds
  kHour,    // the hour is not 0 to 23
  kMinute,  // the minute is not 0 to 59
};
struct DateProblem {
  std::string text;  // the date as it stands, "31.02.2024" or "2024-02-31 08:00"
  DateFault fault;
  int64_t year = 0;  // for kDay: the month and year, and how many days that month has
  unsigned month = 0;
  unsigned daysInMonth = 0;
};

// What a text says of a start: a start, or why the date in it is none, or neither.
struct StartReading {
  std::optional<RecordStart> start;
  std::optional<DateProblem> problem;
  bool unreadable = false;  // ParseStart: a text that has no start's form at all
};

// The first date in a record's heading (code page 1252 bytes, its line end included or not):
// dd.mm.yyyy (d and m one or two digits) or yyyy-mm-dd, not part of a longer number, followed
// where given, after blanks, by the time hh:mm (h one or two digits; seconds behind it are
// ignored). A date that cannot be true gives its problem and no start; no date gives neither.
StartReading HeadingStart(std::string_view heading);

// A start the user gives, the whole text: yyyy-mm-dd or dd.mm.yyyy, then optionally a blank or
// "T" and hh:mm. Blanks around it are ignored. An empty text gives nothing; a text of another
// form is unreadable; a date or time of that form that cannot be true gives its problem.
StartReading ParseStart(std::string_view text);

// Why the date is none, in language (1 German, 2 English, 3 French; German for any other):
// "31.02.2024 ist kein Datum: der Februar 2024 hat 29 Tage".
std::string DateProblemText(const DateProblem& problem, int32_t language);

// A moment as ISO 8601 without zone, "2024-05-14T08:00".
std::string IsoMinuteText(ClockMinute moment);
// A moment as a language writes it: German "14.05.2024 08:00", English "2024-05-14 08:00",
// French "14/05/2024 08:00" (any other language: German).
std::string MinuteText(ClockMinute moment, int32_t language);
// The date alone, in the same forms: "14.05.2024", "2024-05-14", "14/05/2024".
std::string DateText(int64_t day, int32_t language);
// The time of day alone, "08:00".
std::string ClockText(ClockMinute moment);

}  // namespace uGlobal
