#pragma once
// A delimited text file too long for the text table, made for a window test beside the
// sample, and its open in the real window.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTest>
#include <charconv>
#include <functional>
#include <string>

#include "gui_app.h"
#include "qt/form_dialog.h"
#include "support/when_modal.h"

namespace kaldren::testing {

inline constexpr int kLongRows = 20000000;

// A row's values: its time and four columns of three decimals.
inline void appendRow(std::string& out, int k) {
  char buf[32];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, k).ptr);
  for (int c = 1; c <= 4; ++c) {
    out += ',';
    const double v = (k % 1000) * 0.001 * c - c;
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr);
  }
  out += '\n';
}

// The long file beside the sample: `rows` rows of five columns.
inline QString writeLongCsv(const QString& folder, int rows) {
  const QString path = folder + "/bench_1kHz.csv";
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  std::string block = "t,U1,U2,U3,U4\n";
  for (int k = 0; k < rows; ++k) {
    appendRow(block, k);
    if (block.size() > (1 << 20)) {
      f.write(block.data(), static_cast<qint64>(block.size()));
      block.clear();
    }
  }
  f.write(block.data(), static_cast<qint64>(block.size()));
  return path;
}

// Drops the file on the window and answers its dialog with OK, after `choose` when given.
inline void dropAndAccept(SampleWindow& s, const QString& path,
                          std::function<void(CsvImportForm&)> choose = {}) {
  whenModal<qt::FormDialog>([choose](qt::FormDialog* d) {
    auto& dialog = static_cast<CsvImportForm&>(d->form());
    if (choose) choose(dialog);
    dialog.OkButtonClick();
  });
  s.form().dispatch([&] { s.form().fileCommands.openDroppedFiles({path.toStdString()}); });
}

template <class Done>
inline bool waitFor(Done done, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QTest::qWait(10);
  return done();
}

}  // namespace kaldren::testing
