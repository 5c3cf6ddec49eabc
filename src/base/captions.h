/*
 * Turns one table of captions into an enum of names, an array of English texts and the lookups
 * between them. The row macro is expanded twice, once for the enumerators, whose values are the
 * line indexes, and once for kCaptionRows, so a name and its text cannot drift apart. english()
 * finds a row by binary search, which works only because the rows are in line order; the
 * static_asserts stop the build when that order or the line limits are broken. addedCaption() then
 * chooses between a language file's line and the English text. The tables are constants, so the
 * lookups change no shared state.
 */
#pragma once
// Every line of the language files, by name: its index (from 0) and its English text,
// which is also the line of "Languages/Eng.ln" (a test holds them equal). Code names a
// caption, never a line number. A caption is one row of KALDREN_CAPTIONS; its line goes
// into both language files.
//
// Lines 0 to 53 are the window's own captions; a file lacking one stops applying them
// there. The captions of added features follow in blocks, the line between two blocks
// left empty; an absent or empty added line shows the English text, so a language file
// of 54 lines still works:
//   55 - 62   measuring cursors
//   64 - 71   stacked charts and pictures
//   73 - 76   portrait trail
//   78 - 93   delimited text import
//   95 - 106  reloading, recent files, dropped files
//   109 - 110 companion programs not installed
//   112       a column that ends at an empty cell above more numbers
//   127 - 135 the size of a picture
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaldren {

// The rows: X(name, line, English text), in the order of their lines.
#define KALDREN_CAPTIONS(X)                                                                        \
  X(ScheduleInfo, 0, "Schedule info")                                                              \
  X(SaveProjectAs, 1, "Save project as")                                                           \
  X(SaveProject, 2, "Save project")                                                                \
  X(Animate, 3, "Animate:")                                                                        \
  X(Construct, 4, "Construct")                                                                     \
  X(Smoothing, 5, "Smoothing")                                                                     \
  X(Abort, 6, "Abort")                                                                             \
  X(Stop, 7, "Stop")                                                                               \
  X(File, 8, "&File")                                                                              \
  X(Service, 9, "&Service")                                                                        \
  X(Help, 10, "&Help")                                                                             \
  X(OpenDataBase, 11, "&Open data base")                                                           \
  X(SaveAsPicture, 12, "&Save as a picture")                                                       \
  X(Lsm, 13, "LSM")                                                                                \
  X(FiveSchedules, 14, "5 Schedules")                                                              \
  X(Spline, 15, "Spline")                                                                          \
  X(No, 16, "No")                                                                                  \
  X(LsmDegree, 17, "LSM degree")                                                                   \
  X(Print, 18, "&Print")                                                                           \
  X(Exit, 19, "E&xit")                                                                             \
  X(Options, 20, "Options")                                                                        \
  X(About, 21, "&About")                                                                           \
  X(DataBase, 22, "Data Base")                                                                     \
  X(Schedule, 23, "Schedule")                                                                      \
  X(PhasePortrait, 24, "Phase portrait")                                                           \
  X(Clear, 25, "Clear")                                                                            \
  X(Derivative, 26, "Derivative")                                                                  \
  X(Open, 27, "Open")                                                                              \
  X(Save, 28, "Save")                                                                              \
  X(OpenProject, 29, "Open project")                                                               \
  X(PseudoPhasePortrait, 30, "Pseudo-phase portait")                                               \
  X(Edit, 31, "&Edit")                                                                             \
  X(Undo, 32, "Undo")                                                                              \
  X(Redo, 33, "Redo")                                                                              \
  X(General, 34, "General")                                                                        \
  X(Menu, 35, "Menu")                                                                              \
  X(HideToolbar, 36, "Hide Toolbar")                                                               \
  X(LineType, 37, "Line type")                                                                     \
  X(Thin, 38, "Thin")                                                                              \
  X(Fat, 39, "Fat")                                                                                \
  X(Visual, 40, "Visual")                                                                          \
  X(Legend, 41, "Legend")                                                                          \
  X(Language, 42, "Language")                                                                      \
  X(English, 43, "English")                                                                        \
  X(Russian, 44, "Russian")                                                                        \
  X(Tools, 45, "&Tools")                                                                           \
  X(SchedulesProperties, 46, "Schedules properties")                                               \
  X(ShowTime, 47, "Show time")                                                                     \
  X(ShowTwoSchedules, 48, "Show 2 schedules")                                                      \
  X(Properties, 49, "Properties")                                                                  \
  X(FatPortrait, 50, "Fat portait")                                                                \
  X(FatRedSchedule, 51, "Fat red schedule")                                                        \
  X(FatBlueSchedule, 52, "Fat blue schedule")                                                      \
  X(ManagementWindow, 53, "Management window")                                                     \
                                                                                                   \
  X(Cursor1, 55, "Cursor 1")                                                                       \
  X(Cursor2, 56, "Cursor 2")                                                                       \
  X(DeltaT, 57, "Δt")                                                                              \
  X(DeltaValue, 58, "Δvalue")                                                                      \
  X(Seconds, 59, "s")                                                                              \
  X(CursorHintOne, 60, "Click for the second cursor; drag a cursor to move it; Esc removes them")  \
  X(CursorHintTwo, 61, "Drag a cursor to move it; Esc removes both")                               \
                                                                                                   \
  X(CopyChart, 64, "Copy chart")                                                                   \
  X(PngPicture, 65, "PNG picture")                                                                 \
  X(SvgPicture, 66, "SVG picture")                                                                 \
  X(PdfDocument, 67, "PDF document")                                                               \
                                                                                                   \
  X(TrailOfTheLast, 73, "Trail of the last")                                                       \
  X(TrailPoints, 74, "points")                                                                     \
  X(TrailAll, 75, "all")                                                                           \
  X(TrailHint, 76, "Draws only the newest points of the path, the older ones fading; 0 draws all") \
                                                                                                   \
  X(ImportDelimitedText, 78, "Import delimited text")                                              \
  X(Delimiter, 79, "Delimiter:")                                                                   \
  X(Comma, 80, "Comma")                                                                            \
  X(Semicolon, 81, "Semicolon")                                                                    \
  X(Tab, 82, "Tab")                                                                                \
  X(Quote, 83, "Quote:")                                                                           \
  X(QuoteNone, 84, "None")                                                                         \
  X(DecimalMark, 85, "Decimal mark:")                                                              \
  X(Point, 86, "Point")                                                                            \
  X(HeaderRow, 87, "First row holds the column titles")                                            \
  X(Preview, 88, "Preview of the first rows:")                                                     \
  X(MarkIsDelimiter, 89,                                                                           \
    "The decimal mark is also the delimiter: numbers not in quotes are split")                     \
  X(Ok, 90, "OK")                                                                                  \
  X(Cancel, 91, "Cancel")                                                                          \
  X(Column, 92, "Column")                                                                          \
                                                                                                   \
  X(ReloadDataBase, 95, "Reload data base")                                                        \
  X(ReloadFailed, 96,                                                                              \
    "\"%1\" could not be read again, so the table and the charts are kept as they were: %2")       \
  X(RebuildFailed, 97,                                                                             \
    "The table was read again from \"%1\", but not every chart could be rebuilt from it: %2")      \
  X(ProjectWithoutTable, 98,                                                                       \
    "The project \"%1\" holds no table. Apply its curves to another data file?")                   \
  X(DataForProject, 99, "Data file for the project's curves")                                      \
  X(RecentGone, 100, "\"%1\" is no longer there and was taken off the recent files.")              \
  X(NotOpenable, 101, "\"%1\" is neither a data base nor a project the program can open.")         \
  X(OneAtATime, 102, "One file is opened at a time: \"%1\" was opened, the other files were not.") \
  X(SaveProjectFirst, 103, "Save the project first?")                                              \
  X(ReadAs, 104, "%1 (read as %2)")                                                                \
  X(YesButton, 105, "Yes")                                                                         \
  X(NoButton, 106, "No")                                                                           \
  X(CopyReadout, 107, "Copy the readout")                                                          \
  X(TimeCommand, 108, "Time…")                                                                     \
                                                                                                   \
  X(ConverterMissing, 109, "KALDREN converter is not installed beside the program (%1).")          \
  X(GraphMakingMissing, 110, "Graph making is not installed beside the program (%1).")             \
  X(TimeTitle, 111, "Time of the rows")                                                            \
  X(ColumnLeftOut, 112, "%1: %2 of %3 values used; row %4 is empty")                               \
  X(ValueAxes, 113, "Value axes")                                                                  \
  X(StatsBetween, 114, "Between the cursors")                                                      \
  X(StatCount, 115, "count")                                                                       \
  X(StatMean, 116, "mean")                                                                         \
  X(StatRms, 117, "RMS")                                                                           \
  X(StatStd, 118, "std")                                                                           \
  X(StatMin, 119, "min")                                                                           \
  X(StatMax, 120, "max")                                                                           \
  X(StatPeakToPeak, 121, "peak-to-peak")                                                           \
  X(StatIntegral, 122, "integral")                                                                 \
  X(StatRate, 123, "1/\xCE\x94t")                                                                  \
  X(Hertz, 124, "Hz")                                                                              \
                                                                                                   \
  X(PictureSizeTitle, 127, "Picture size")                                                         \
  X(AsOnScreen, 128, "as on screen")                                                               \
  X(InPixels, 129, "in pixels")                                                                    \
  X(InMillimetres, 130, "in millimetres")                                                          \
  X(PictureWidth, 131, "Width:")                                                                   \
  X(PictureHeight, 132, "Height:")                                                                 \
  X(PictureResolution, 133, "Resolution (dots per inch):")                                         \
  X(PicturePixels, 134, "The picture will be %1 × %2 pixels.")                                     \
  X(PictureTooLarge, 135, "The picture would be %1 × %2 pixels; it can be at most 10000 × 10000.") \
  X(DarkCharts, 138, "Dark charts")                                                                \
  X(DarkPicture, 139, "Dark picture")                                                              \
  X(PointsPerTick, 140, "Points a tick:")                                                          \
  X(TimeHalfSecond, 144, "0.5 s a sample")                                                         \
  X(TimeIntervalKind, 145, "A sample interval or rate:")                                           \
  X(TimeColumnKind, 146, "A time column")                                                          \
  X(TimeDateAndTime, 147, "A date column and a time column")                                       \
  X(TimeColumnPick, 148, "Time (or date) column:")                                                 \
  X(TimeOfDayPick, 149, "Time column:")                                                            \
  X(TimeZone, 150, "Time zone of local times:")                                                    \
  X(MachineZone, 151, "the machine's")                                                             \
  X(TimePreview, 152, "The first rows' times:")                                                    \
  X(TimeRow, 153, "Row")                                                                           \
  X(TimeHeading, 154, "Time")                                                                      \
  X(TimeDefault, 155, "Default")                                                                   \
  X(BadInterval, 156, "Type an interval such as \"1 ms\" or a rate such as \"1000 Hz\".")          \
  X(UnknownZone, 157, "No time zone \"%1\" is known on this machine.")                             \
  X(SameColumns, 158, "The date column and the time column are one column.")                       \
  X(NoTimeColumn, 159, "Choose the column of the times.")                                          \
  X(SkipNeedsTime, 160,                                                                            \
    "Rows are left out only with a time base, so that no sample moves in time.")                   \
  X(MissingValuesLabel, 161, "Empty, NaN, NA and - cells inside a column:")                        \
  X(MissingEnd, 162, "end the column")                                                             \
  X(MissingSkip, 163, "leave the row out")                                                         \
  X(MissingPrevious, 164, "carry the previous value")                                              \
  X(MissingInterpolate, 165, "interpolate")                                                        \
  X(ImportWorkbook, 166, "Import workbook…")                                                       \
  X(ImportWorkbookTitle, 167, "Import workbook")                                                   \
  X(TimingLine, 168, "Time: %1. Missing values: %2.")                                              \
  X(TimingInterval, 169, "%1 a sample")                                                            \
  X(TimingColumn, 170, "column \"%1\"")                                                            \
  X(TimingDateTime, 171, "columns \"%1\" and \"%2\"")                                              \
  X(LongReading, 172, "Reading \"%1\"…")                                                           \
  X(LongReadCancel, 173, "Cancel")                                                                 \
  X(LongReadBusy, 174,                                                                             \
    "\"%1\" is still being read: wait for it, or cancel it, before opening another file.")         \
  X(LongDataMissing, 175, "The project's data file \"%1\" is not there.")                          \
  X(LongDataChanged, 176,                                                                          \
    "The project's data file \"%1\" has changed since the project was saved.")                     \
  X(LongRetimeRunning, 177, "The time cannot change while a chart is animated: stop it first.")    \
  X(CompanionUnreadable, 180,                                                                      \
    "The settings kept beside the project in \"%1\" cannot be read: %2. The project opens with "   \
    "the default time base.")                                                                      \
  X(CompanionNotSaved, 181,                                                                        \
    "The project was saved, but the settings kept beside it in \"%1\" were not: %2")

// An enumerator's value is its line in the language file, not its position in the table: Cursor1
// is 55, though it is the row at index 54. The underlying type is size_t, so the value can be
// compared with a vector's size and used as its index without narrowing. Moving a caption to
// another line changes this value, and the language files have to move the line with it.
enum class Caption : size_t {
// Takes the three arguments of a row and uses two; the English text is left to the second
// expansion below. Commas inside a text do not split the arguments, as they stand within string
// literals. The macro is undefined again after use, so the short-lived name does not reach the
// files that include this header.
#define KALDREN_CAPTION_NAME(name, line, english) name = line,
  KALDREN_CAPTIONS(KALDREN_CAPTION_NAME)
#undef KALDREN_CAPTION_NAME
};

// Pairs a caption with its English text. The view refers to a string literal, which lives as long
// as the program, so rows and the views taken from them can be copied and kept freely. A long text
// written as several adjacent literals in the table arrives here as one joined string.
struct CaptionRow {
  Caption caption;
  std::string_view english;
};

inline constexpr CaptionRow kCaptionRows[] = {
#define KALDREN_CAPTION_ROW(name, line, english) {Caption::name, english},
    KALDREN_CAPTIONS(KALDREN_CAPTION_ROW)
#undef KALDREN_CAPTION_ROW
};

// The most lines a language file is read for.
inline constexpr size_t kLanguageFileLines = 200;
// The window's own lines, 0 to 53; the added captions follow them.
inline constexpr size_t kLanguageLines = 54;

// The one place where a caption becomes a number. It needs no lookup, since the enumerator already
// holds the line: lineOf(Caption::TimeTitle) is 111. The result is a position in a language file's
// lines counted from 0, and it may lie past the end of a shorter file, so compare it with the size
// before indexing.
constexpr size_t lineOf(Caption c) { return static_cast<size_t>(c); }

namespace caption_table {
// Each row's line is past the one before, so no two captions share a line.
constexpr bool linesIncrease() {
  // Starts at 1 so that each row has one before it to compare with. Equal lines fail as well as
  // falling ones, while gaps pass: 53 followed by 55 is in order, but a second row at 108 after
  // TimeCommand would return false. Comparing neighbours is enough, because a strict increase from
  // each row to the next orders the whole table.
  for (size_t i = 1; i < std::size(kCaptionRows); ++i)
    if (lineOf(kCaptionRows[i].caption) <= lineOf(kCaptionRows[i - 1].caption)) return false;
  // Reached only when no neighbouring pair was out of order.
  return true;
}
}  // namespace caption_table
// Checked while compiling, so a misplaced row stops the build instead of showing a wrong text at
// run time. Two other parts depend on it: the binary search in english(), which could miss a row
// in an unsorted table, and the check of the last row below, which takes that row's line to be the
// greatest. A new caption therefore goes between its neighbours by line, not simply at the end of
// its feature's rows.
static_assert(caption_table::linesIncrease(),
              "two captions share a line, or a row is out of order");
static_assert(lineOf(std::end(kCaptionRows)[-1].caption) < kLanguageFileLines,
              "a caption past the lines a language file is read for");
// Rows 0 to 53 are the window's lines, one for each: those run from the first to the last.
static_assert(lineOf(kCaptionRows[0].caption) == 0 &&
                  lineOf(kCaptionRows[kLanguageLines - 1].caption) == kLanguageLines - 1 &&
                  lineOf(kCaptionRows[kLanguageLines].caption) > kLanguageLines,
              "lines 0 to 53 are each a caption, and line 54 is empty");

constexpr std::string_view english(Caption c) {
  return std::lower_bound(
             std::begin(kCaptionRows), std::end(kCaptionRows), lineOf(c),
             [](const CaptionRow& row, size_t line) { return lineOf(row.caption) < line; })
      ->english;
}

// The rows from `first` to `last`, both included, in the order of their lines.
constexpr std::span<const CaptionRow> captionRows(Caption first, Caption last) {
  // Gives a pointer to the caption's row, or the array's end when there is none. The pointer
  // arithmetic below relies on a row having been found, so both arguments must be named captions.
  auto at = [](Caption c) {
    // A search by equality from the front, which does not need the rows to be sorted. The order
    // still matters to the caller, as it decides which rows lie between the two that are found.
    return std::find_if(std::begin(kCaptionRows), std::end(kCaptionRows),
                        [c](const CaptionRow& row) { return row.caption == c; });
  };
  return {at(first), at(last) + 1};
}

// An added caption: its line when the file has it and it is not empty, else English.
inline std::string addedCaption(const std::vector<std::string>& lines, Caption c) {
  // The caption's value serves as the index into the file's lines. It is not checked to be one of
  // the added captions, so one of the window's own lines, 0 to 53, is looked up by the same rule.
  const size_t line = lineOf(c);
  // The size is tested first, so a short file is not read past its end. With a file of 54 lines,
  // TimeTitle at 111 fails this test and falls through to English; with an empty vector each
  // caption does, which is how a form gets its texts before a language is set. Only a line of no
  // characters counts as empty: one holding a single space is returned as it is.
  if (line < lines.size() && !lines[line].empty()) return lines[line];
  // Makes a string of its own from the view, so both ways out return a copy that does not depend
  // on how long `lines` lives. Markers such as %1 are still in the text, whichever source it came
  // from; filling them in is left to the caller.
  return std::string(english(c));
}

}  // namespace kaldren
