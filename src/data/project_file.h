#pragma once
// Project files (.ksp): a header of 33 lines, then the table's cells in the layout of
// the text database (a number continues its column, any other line starts the next).
//
//   0, 1      ColCount, RowCount
//   2 .. 25   up to six schedule records of four lines (column, smoothing, derivative,
//             degree), "-1" in unused slots
//   26 .. 28  phase portrait: column, smoothing (1 LSM, 2 spline), degree, or "-1"
//   29 .. 32  pseudo-phase portrait: column X, column Y, smoothing, degree, or "-1"
//
// Files are written in UTF-8 with a byte-order mark and CR LF line ends, and read with
// the program's text decoding, so a file from the 8-bit code page opens too. Column
// indices are decimal integers in full.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_table.h"

namespace kaldren {

inline constexpr int kProjectHeaderLines = 33;
inline constexpr int kScheduleRecordSlots = 6;

// The header as read: every line checked as an integer, the text kept for the replay.
struct ProjectHeader {
  std::array<int, kProjectHeaderLines> value{};
  std::array<std::string, kProjectHeaderLines> text;

  // Lines `from` .. `from + n - 1` as text (what a page's replay takes).
  std::vector<std::string> lines(int from, int n) const;
};

// What the header records besides the table's size.
struct ProjectRecords {
  // Four lines a curve, in order; copied until an empty line or the six slots end.
  std::vector<std::string> schedule;
  // Three lines (column, smoothing, degree), or none.
  std::vector<std::string> phase;
  // Four lines (column X, column Y, smoothing, degree), or none.
  std::vector<std::string> pseudo;
};

// The 33 header lines for `table` and `records`, "-1" where nothing is recorded.
std::vector<std::string> projectHeaderLines(const DataTable& table, const ProjectRecords& records);

// The whole file: byte-order mark, header, then for each column below ColCount its title
// line (an empty title as an empty line, so an untitled column stays a column of its
// own) and its non-empty value cells from row 1 down, also those below RowCount that
// the table keeps. Lines end in CR LF.
std::string composeProject(const DataTable& table, const std::vector<std::string>& header);

// The file composeProject makes, handed out a piece at a time (so that a save writes as
// it composes, never holding the whole file), and checked cell by cell as it is
// composed: where it would not read back as the same table, the first such place is
// described for the user (column and row counted from 1, the column's title named): a
// title holding a line break, a numeric title after the first column, then down the
// column a value cell holding a line break, a value cell that is no number, a gap above
// a value. No problem when the round trip is exact.
class ProjectComposer {
 public:
  // The bytes a piece holds, unless one line takes more: few enough pieces that
  // handing them between threads costs next to nothing.
  static constexpr size_t kPieceBytes = 1024 * 1024;

  // The table must outlive the composer and stay unchanged while it composes.
  ProjectComposer(const DataTable& table, std::vector<std::string> header, char decSep,
                  bool check = true);
  ~ProjectComposer();
  ProjectComposer(const ProjectComposer&) = delete;
  ProjectComposer& operator=(const ProjectComposer&) = delete;

  // The next bytes of the file, empty once it is whole. The view lasts until the next
  // call. From the second call on, the piece after the one given is composed on a
  // thread of its own meanwhile.
  std::string_view next();
  // Once the file is whole: where it would read back otherwise.
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  struct Piece;
  struct State;
  class Ahead;
  bool fill();
  void compose(Piece& piece);

  const DataTable& table_;
  std::vector<std::string> header_;
  char decSep_;
  bool check_;
  std::unique_ptr<State> state_;
  std::optional<std::string> problem_;
  std::unique_ptr<Ahead> ahead_;
};

// The whole file and its problem, as a ProjectComposer gives them.
struct ComposedProject {
  std::string bytes;
  std::optional<std::string> problem;
};
ComposedProject composeCheckedProject(const DataTable& table,
                                      const std::vector<std::string>& header, char decSep);

// The problem composeCheckedProject finds in `table`, the file itself not kept.
std::optional<std::string> projectRoundTripProblem(const DataTable& table, char decSep);

// The header of a decoded project text, checked whole before anything else is done:
// throws Error when the text has fewer than 33 lines, when a header line is not an
// integer ("'<text>' is not a valid integer value", naming the line), or when a count
// line is negative or above 65535. `source` names the file in messages. `cellsFrom`
// receives the offset of the first cell line.
ProjectHeader readProjectHeader(std::string_view text, std::string_view source,
                                size_t* cellsFrom = nullptr);

// The table part of a project: the header checked, then the cells placed into `table`
// (expected empty), sized ColCount x RowCount. Throws as readProjectHeader and as the
// text database reader for too many cells; the table is untouched then.
ProjectHeader readProject(std::string text, char decSep, DataTable& table,
                          std::string_view source = {});

// readFileBytes, decodeText and readProject on the file at `path`.
ProjectHeader readProjectFile(const std::string& path, char decSep, DataTable& table);

}  // namespace kaldren
