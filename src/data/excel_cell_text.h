#pragma once
// How a workbook cell's value becomes the text of a table cell, shared by the .xls and
// .xlsx readers: numbers in the program's general format, booleans and errors as Excel
// shows them, and date or time cells in a form every locale reads the same way.
#include <cstdint>
#include <string>
#include <string_view>

namespace kaldren {

// What a cell's number format makes of its number.
enum class ExcelNumberKind : uint8_t {
  Number,    // plain number (General, 0.00, percent, ...)
  Date,      // shows a calendar date, perhaps with a time
  DateTime,  // shows a date and a time of day
  Time,      // shows a time of day only
  Duration,  // elapsed time ([h]:mm:ss): hours may pass 24
};

// The kind of one of Excel's built-in number formats (ids 14 to 22, 45 to 47 and the
// East Asian date formats); Number for every other id.
ExcelNumberKind builtinNumberKind(int formatId);

// The kind of a format code ("yyyy-mm-dd", "h:mm:ss", "[h]:mm", "0.00"): quoted text,
// escaped characters and bracketed colours or locales are skipped, and only the first
// section (the one for positive numbers) counts. "m" is a month unless an hour or a
// second stands beside it.
ExcelNumberKind formatCodeKind(std::string_view code);

// Number cells: general format, 15 significant digits, decimal separator decSep.
std::string excelNumberText(double value, char decSep);

// The same text, as `out`, straight from a number's plain decimal form as a workbook
// stores it ("-12.3456789012345678", "42"): without reading it into a double first.
// False, with `out` unchanged, for any other form (an exponent, a '+', "5.", ".5") and
// for the few decimals whose digits past the fifteenth lie too near a half for the
// decimal alone to tell which way the double rounds: those are formatted from their
// double instead.
bool excelDecimalText(std::string_view decimal, char decSep, std::string& out);

// Boolean cells: "True" or "False", as the platform writes a boolean variant.
inline const char* excelBoolText(bool value) { return value ? "True" : "False"; }

// The error text of a BIFF error code (0x07 is "#DIV/0!", 0x2A "#N/A"); a code Excel
// does not define reads "#N/A".
const char* excelErrorText(uint8_t code);

// A date or time serial number as text: "YYYY-MM-DD" for Date, with " HH:MM:SS" when
// the value carries a time of day or the kind is DateTime; "HH:MM:SS" for Time (the
// time of day) and Duration (whole hours, may exceed 24). Seconds are rounded. Day 60
// of the 1900 system is 1900-02-29, the day Excel counts although it never was, and
// day 0 is "1900-01-00", as Excel shows them. A serial outside Excel's calendar
// (negative, or past 9999-12-31) is written as a plain number instead.
std::string excelDateText(double serial, ExcelNumberKind kind, bool date1904, char decSep);

// The cell text of a number under its format's kind.
inline std::string excelValueText(double value, ExcelNumberKind kind, bool date1904, char decSep) {
  return kind == ExcelNumberKind::Number ? excelNumberText(value, decSep)
                                         : excelDateText(value, kind, date1904, decSep);
}

}  // namespace kaldren
