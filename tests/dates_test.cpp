// Tests of the calendar: civil days, the dates of headings and of the user's start, why a
// date is none, and the moments' texts.
#include <gtest/gtest.h>

#include <string>

#include "dates.h"

namespace uGlobal {
namespace {

// Day numbers count from 1970-01-01 as day 0, so earlier dates are negative. For 2024-05-14, 54
// years give 19723 days with their 13 leap days, the months January to April of a leap year 121
// more, and the 14th another 13: 19857.
TEST(CivilDays, BothWaysAndTheMonthsLengths) {
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(2024, 5, 14), 19857);
  EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);  // 2000 is a leap year
  EXPECT_EQ(DaysFromCivil(1900, 3, 1) - DaysFromCivil(1900, 2, 28), 1);  // 1900 is none
  // The span takes in 1900 and 2100, which are no leap years, and 2000, which is one, as well as
  // days on both sides of 0. ASSERT ends the loop at the first wrong day instead of reporting
  // thousands.
  for (int64_t day = DaysFromCivil(1899, 12, 25); day < DaysFromCivil(2101, 1, 5); ++day) {
    const CivilDate d = CivilFromDays(day);
    ASSERT_EQ(DaysFromCivil(d.year, d.month, d.day), day);
    // The way back alone could hide a date like 30 February if it counted as the same day as 1
    // March; the bounds rule that out.
    ASSERT_GE(d.day, 1u);
    ASSERT_LE(d.day, DaysInMonth(d.year, d.month));
  }
  EXPECT_EQ(DaysInMonth(2024, 2), 29u);
  EXPECT_EQ(DaysInMonth(2023, 2), 28u);
  EXPECT_EQ(DaysInMonth(2024, 4), 30u);
  // A month outside the year has length 0, so no day fits into it.
  EXPECT_EQ(DaysInMonth(2024, 13), 0u);
}

// What a heading says of its record's start: the first date, and its time where given.
TEST(HeadingStart, TheFirstDateAndItsTime) {
  const int64_t may14 = DaysFromCivil(2024, 5, 14);
  // Times are minutes of the day: 8:05 is 8 * 60 + 5 = 485, and 23:59:30 gives 1439, its seconds
  // dropped. A time behind a comma is not taken. A faulty date gives a problem and no start; text
  // without a date gives neither.
  const struct {
    const char* heading;
    std::optional<RecordStart> start;
    std::optional<DateFault> fault;
    const char* found;  // the date as the problem names it
  } cases[] = {
      {"Messung 14.05.2024 08:00\r\n", RecordStart{may14, 480}, std::nullopt, ""},
      {"Messung 14.5.2024\n", RecordStart{may14, std::nullopt}, std::nullopt, ""},
      {"Start 2024-05-14 8:05", RecordStart{may14, 485}, std::nullopt, ""},
      {"2024-05-14T23:59:30 Kühlraum", RecordStart{may14, 1439}, std::nullopt, ""},
      {"Kühlraum 3, 14.05.2024, 08:00", RecordStart{may14, std::nullopt}, std::nullopt, ""},
      {"Test 1.5\n", std::nullopt, std::nullopt, ""},
      {"Lager 12", std::nullopt, std::nullopt, ""},
      {"Serie 123.05.2024", std::nullopt, std::nullopt, ""},  // part of a longer number
      {"Nr. 14.05.20245", std::nullopt, std::nullopt, ""},
      {"Messung 31.02.2024 08:00", std::nullopt, DateFault::kDay, "31.02.2024 08:00"},
      {"Messung 29.02.2023", std::nullopt, DateFault::kDay, "29.02.2023"},
      {"Messung 2024-00-10", std::nullopt, DateFault::kMonth, "2024-00-10"},
      {"Messung 14.05.2024 25:00", std::nullopt, DateFault::kHour, "14.05.2024 25:00"},
      {"Messung 14.05.1024", std::nullopt, DateFault::kYear, "14.05.1024"},
      {"", std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    const StartReading r = HeadingStart(c.heading);
    EXPECT_EQ(r.start, c.start);
    // ASSERT, because the block below dereferences both optionals.
    ASSERT_EQ(r.problem.has_value(), c.fault.has_value());
    if (r.problem) {
      EXPECT_EQ(r.problem->fault, *c.fault);
      EXPECT_EQ(r.problem->text, c.found);
    }
  }
}

TEST(ParseStart, TheWholeTextOrNothing) {
  const int64_t may14 = DaysFromCivil(2024, 5, 14);
  EXPECT_EQ(ParseStart("2024-05-14 08:00").start, (RecordStart{may14, 480}));
  EXPECT_EQ(ParseStart(" 14.05.2024 ").start, (RecordStart{may14, std::nullopt}));
  EXPECT_EQ(ParseStart("2024-05-14T08:00").start, (RecordStart{may14, 480}));
  // Empty input means no start was given, which differs from text that cannot be read.
  EXPECT_FALSE(ParseStart("").unreadable);
  EXPECT_FALSE(ParseStart("").start);
  // Words behind the date, which a heading may have, make the whole text unreadable here.
  for (const char* text : {"morgen", "2024-05-14 08:00 Uhr", "14.05.24", "2024/05/14", "08:00", "2024-05-14 8"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ParseStart(text).unreadable);
    EXPECT_FALSE(ParseStart(text).start);
  }
  // The shape is right but April has 30 days, so the reason is reported.
  EXPECT_EQ(ParseStart("31.04.2024").problem->fault, DateFault::kDay);
}

TEST(DateProblemText, TellsWhyInEachLanguage) {
  const DateProblem february = *HeadingStart("31.02.2024").problem;
  EXPECT_EQ(DateProblemText(february, 1), "31.02.2024 ist kein Datum: der Februar 2024 hat 29 Tage");
  EXPECT_EQ(DateProblemText(february, 2), "31.02.2024 is no date: February 2024 has 29 days");
  EXPECT_EQ(DateProblemText(february, 3), "31.02.2024 n'est pas une date : février 2024 a 29 jours");
  EXPECT_EQ(DateProblemText(*HeadingStart("2024-13-01").problem, 2), "2024-13-01 is no date: a year has the months 1 to 12");
  EXPECT_EQ(DateProblemText(*HeadingStart("1.1.2024 24:00").problem, 1),
            "1.1.2024 24:00 ist kein Datum: ein Tag hat die Stunden 0 bis 23");
}

TEST(MinuteTexts, IsoAndEachLanguagesOwn) {
  // Minutes since 1970-01-01 00:00: 19857 * 1440 + 485 = 28594565.
  const ClockMinute moment = DaysFromCivil(2024, 5, 14) * 1440 + 8 * 60 + 5;
  EXPECT_EQ(IsoMinuteText(moment), "2024-05-14T08:05");
  EXPECT_EQ(MinuteText(moment, 1), "14.05.2024 08:05");
  EXPECT_EQ(MinuteText(moment, 2), "2024-05-14 08:05");
  EXPECT_EQ(MinuteText(moment, 3), "14/05/2024 08:05");
  // An unknown language number gets the same form as language 1.
  EXPECT_EQ(MinuteText(moment, 9), "14.05.2024 08:05");
  EXPECT_EQ(ClockText(moment), "08:05");
  // This moment is -1440 + 1439 = -1. Splitting it into day and minute must round down, to day -1
  // and minute 1439; rounding towards zero would give day 0 and minute -1.
  EXPECT_EQ(IsoMinuteText(DaysFromCivil(1969, 12, 31) * 1440 + 1439), "1969-12-31T23:59");
}

}  // namespace
}  // namespace uGlobal
