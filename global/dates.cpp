// Calendar dates: days from and to a civil date, the dates of headings and of the user's start,
// and a moment's texts.
#include "dates.h"

#include <cstdio>

#include "text.h"

namespace uGlobal {

// The civil date conversions after Howard Hinnant's days_from_civil and civil_from_days.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  // The year is counted from March, which puts the leap day at its end: 2024-02-29 belongs to the
  // counted year 2023.
  year -= month <= 2 ? 1 : 0;
  // Integer division cuts toward zero, so a negative year is shifted first to round down: year -1
  // gives era -1 and yoe 399, which keeps yoe within 0 to 399.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  // Day of the year with March 1 as 0. The term with 153 gives the days before each month, 0, 31,
  // 61, 92 and so on: May 14 is 61 + 13 = 74.
  const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date has era 4
  // and doe 135080, and 584388 + 135080 - 719468 is 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Undoes DaysFromCivil step by step, with the same era and the same year beginning in March; the
// two must be changed together.
CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  // The leap days are taken out before dividing by 365. For the last day of an era, 146096 - 100 +
  // 4 - 1 = 145999 gives year 399, where a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March as 0: day 74 gives 372 / 153 = 2, which is May, and the next line
  // gives 74 - 61 + 1 = 14.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // January and February go back to the calendar year that DaysFromCivil took them out of.
  return {static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

unsigned DaysInMonth(int64_t year, unsigned month) {
  static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Judge asks for the days of a month it is about to refuse, so a month such as 13 has to give 0
  // here and not reach the table.
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at text[at], from min to max of them; their value, and at moved behind them.
std::optional<unsigned> Digits(std::string_view text, std::size_t& at, std::size_t min, std::size_t max) {
  // The callers ask for at most four digits, so value cannot overflow.
  std::size_t end = at;
  unsigned value = 0;
  while (end < text.size() && end - at < max && IsDigit(text[end])) value = value * 10 + static_cast<unsigned>(text[end++] - '0');
  if (end - at < min) return std::nullopt;
  // A longer number is no part of a date.
  if (end < text.size() && IsDigit(text[end])) return std::nullopt;
  // The position moves only on success; a caller that gets nothing still stands where it was.
  at = end;
  return value;
}

struct Found {
  int64_t year;
  unsigned month, day;
  std::optional<unsigned> hour, minute;
  std::size_t begin, end;  // of the text found
};

// A date of either form beginning at text[at]: dd.mm.yyyy or yyyy-mm-dd.
std::optional<Found> DateAt(std::string_view text, std::size_t at) {
  // Without this test the search in HeadingStart would find 31.02.2024 inside "131.02.2024".
  if (at > 0 && IsDigit(text[at - 1])) return std::nullopt;
  std::size_t p = at;
  Found f{};
  f.begin = at;
  if (auto first = Digits(text, p, 1, 4)) {
    // The length of the first number and the sign behind it choose the form: four digits and "-"
    // make it the year, one or two digits and "." the day.
    if (p - at == 4 && p < text.size() && text[p] == '-') {
      ++p;
      const auto month = Digits(text, p, 2, 2);
      if (!month || p >= text.size() || text[p] != '-') return std::nullopt;
      ++p;
      const auto day = Digits(text, p, 2, 2);
      if (!day) return std::nullopt;
      f.year = *first;
      f.month = *month;
      f.day = *day;
    } else if (p - at <= 2 && p < text.size() && text[p] == '.') {
      ++p;
      const auto month = Digits(text, p, 1, 2);
      if (!month || p >= text.size() || text[p] != '.') return std::nullopt;
      ++p;
      const auto year = Digits(text, p, 4, 4);
      if (!year) return std::nullopt;
      f.year = *year;
      f.month = *month;
      f.day = *first;
    } else {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  f.end = p;
  return f;
}

// The time hh:mm at text[at] (after blanks or a "T" when allowed); at moved behind it.
bool TimeAt(std::string_view text, std::size_t& at, Found& f) {
  // The work is done on a copy of the position. When no time follows, at and f stay unchanged and
  // HeadingStart goes on with the date alone.
  std::size_t p = at;
  const auto hour = Digits(text, p, 1, 2);
  if (!hour || p >= text.size() || text[p] != ':') return false;
  ++p;
  const auto minute = Digits(text, p, 2, 2);
  if (!minute) return false;
  // Seconds behind the minutes are no part of a start of whole minutes.
  if (p + 1 < text.size() && text[p] == ':' && IsDigit(text[p + 1])) {
    std::size_t q = p + 1;
    // Only two-digit seconds are stepped over. For "08:00:5" the position stays behind the
    // minutes, so ParseStart finds text left over and refuses it.
    if (Digits(text, q, 2, 2)) p = q;
  }
  f.hour = hour;
  f.minute = minute;
  at = p;
  return true;
}

StartReading Judge(std::string_view text, const Found& f) {
  StartReading reading;
  const auto problem = [&](DateFault fault) {
    // The problem quotes the text from begin to end, so the callers move f.end behind the time
    // before they call Judge.
    reading.problem = DateProblem{std::string(text.substr(f.begin, f.end - f.begin)), fault, f.year, f.month,
                                  DaysInMonth(f.year, f.month)};
    return reading;
  };
  // The month is judged first: a wrong one has 0 days and would otherwise be reported as a wrong
  // day. DateProblemText also relies on this when it looks up the month's name for kDay.
  if (f.month < 1 || f.month > 12) return problem(DateFault::kMonth);
  if (f.day < 1 || f.day > DaysInMonth(f.year, f.month)) return problem(DateFault::kDay);
  if (f.year < 1900 || f.year > 2099) return problem(DateFault::kYear);
  if (f.hour && *f.hour > 23) return problem(DateFault::kHour);
  if (f.minute && *f.minute > 59) return problem(DateFault::kMinute);
  RecordStart start;
  start.day = DaysFromCivil(f.year, f.month, f.day);
  // TimeAt sets hour and minute together, so the minute is there whenever the hour is; 08:30 gives
  // 510.
  if (f.hour) start.minuteOfDay = static_cast<int32_t>(*f.hour * 60 + *f.minute);
  reading.start = start;
  return reading;
}

}  // namespace

StartReading HeadingStart(std::string_view heading) {
  for (std::size_t at = 0; at < heading.size(); ++at) {
    if (!IsDigit(heading[at])) continue;
    std::optional<Found> f = DateAt(heading, at);
    // Digits that begin no date are passed over, and the search goes on behind them.
    if (!f) continue;
    std::size_t p = f->end;
    while (p < heading.size() && (heading[p] == ' ' || heading[p] == '\t')) ++p;
    // A time needs at least one blank or a "T" directly behind the date; in "14.05.2024,08:00"
    // only the date is read.
    if (p > f->end || (p < heading.size() && heading[p] == 'T')) {
      std::size_t q = p < heading.size() && heading[p] == 'T' && p == f->end ? p + 1 : p;
      if (TimeAt(heading, q, *f)) f->end = q;
    }
    // The first text in the form of a date decides, even when it cannot be true; a later date in
    // the heading is not tried.
    return Judge(heading, *f);
  }
  return {};
}

StartReading ParseStart(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return {};
  StartReading unreadable;
  unreadable.unreadable = true;
  // The date has to begin the text; unlike in a heading, nothing is searched for.
  std::optional<Found> f = DateAt(text, 0);
  if (!f) return unreadable;
  std::size_t p = f->end;
  if (p < text.size()) {
    if (text[p] != ' ' && text[p] != 'T') return unreadable;
    ++p;
    while (p < text.size() && text[p] == ' ') ++p;
    // The time has to reach the end of the text, so anything behind it makes the whole start
    // unreadable.
    if (!TimeAt(text, p, *f) || p != text.size()) return unreadable;
    f->end = p;
  }
  return Judge(text, *f);
}

namespace {

// In the order German, English, French, indexed by month - 1.
const Texts kMonthNames[12] = {
    {"Januar", "January", "janvier"},  {"Februar", "February", "février"},  {"März", "March", "mars"},
    {"April", "April", "avril"},       {"Mai", "May", "mai"},              {"Juni", "June", "juin"},
    {"Juli", "July", "juillet"},       {"August", "August", "août"},       {"September", "September", "septembre"},
    {"Oktober", "October", "octobre"}, {"November", "November", "novembre"}, {"Dezember", "December", "décembre"}};

// The text in language; German for a language without texts.
std::string In(int32_t language, const Texts& texts) { return Text(LanguageOr(language, 1), texts); }

}  // namespace

std::string DateProblemText(const DateProblem& problem, int32_t language) {
  const std::string head =
      Filled(In(language, {"%s ist kein Datum: ", "%s is no date: ", "%s n'est pas une date : "}), {problem.text});
  switch (problem.fault) {
    case DateFault::kMonth:
      return head + In(language, {"ein Jahr hat die Monate 1 bis 12", "a year has the months 1 to 12",
                                  "une année a les mois 1 à 12"});
    case DateFault::kDay:
      // All three sentences take month, year and number of days in this order, so one list of
      // values serves them.
      return head + Filled(In(language, {"der %s %s hat %s Tage", "%s %s has %s days", "%s %s a %s jours"}),
                           {In(language, kMonthNames[problem.month - 1]), std::to_string(problem.year),
                            std::to_string(problem.daysInMonth)});
    case DateFault::kYear:
      return head + In(language, {"das Jahr liegt nicht zwischen 1900 und 2099",
                                  "the year is not between 1900 and 2099",
                                  "l'année n'est pas entre 1900 et 2099"});
    case DateFault::kHour:
      return head + In(language, {"ein Tag hat die Stunden 0 bis 23", "a day has the hours 0 to 23",
                                  "un jour a les heures 0 à 23"});
    case DateFault::kMinute:
      return head + In(language, {"eine Stunde hat die Minuten 0 bis 59", "an hour has the minutes 0 to 59",
                                  "une heure a les minutes 0 à 59"});
  }
  return head;
}

std::string DateText(int64_t day, int32_t language) {
  const CivilDate d = CivilFromDays(day);
  char text[32];
  const auto y = static_cast<long long>(d.year);
  if (language == 2) {
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", y, d.month, d.day);
  } else {
    // Any language but 2 and 3 gets the German form with dots.
    std::snprintf(text, sizeof text, language == 3 ? "%02u/%02u/%04lld" : "%02u.%02u.%04lld", d.day, d.month, y);
  }
  return text;
}

namespace {

// Rounds down where "/" cuts toward zero, so moments before 1970 fall on the right day: -1 / 1440
// is 0, but FloorDiv gives -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

std::string ClockText(ClockMinute moment) {
  // The remainder stays within 0 to 1439 for negative moments too: -1 gives 1439, "23:59", and the
  // date texts put it on 1969-12-31.
  const int64_t minute = moment - FloorDiv(moment, 1440) * 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minute / 60), static_cast<int>(minute % 60));
  return text;
}

std::string IsoMinuteText(ClockMinute moment) {
  // Language 2 is passed for its yyyy-mm-dd form, which is the one ISO 8601 uses.
  return DateText(FloorDiv(moment, 1440), 2) + "T" + ClockText(moment);
}

std::string MinuteText(ClockMinute moment, int32_t language) {
  return DateText(FloorDiv(moment, 1440), language) + " " + ClockText(moment);
}

}  // namespace uGlobal
