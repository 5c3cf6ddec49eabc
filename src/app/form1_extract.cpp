// Column extraction and the two smoothings, applied to the shared analysis state.
#include "app/form1.h"
#include "data/column_extraction.h"
#include "data/shown_text.h"
#include "numeric/kld.h"
#include "numeric/lsm.h"
#include "numeric/spline.h"

namespace kaldren {

// As the pickers show it: the title names the column in messages.
std::string TForm1::columnTitle(int col) const { return shownCell(table_.cell(col, 0)); }

void TForm1::CM(int Combo) {
  Form4->GroupBox3.setEnabled(false);
  extractedColumn_ = Combo;
  // On a text cell the conversion error leaves here: the values read so far stay in
  // Samples and the counts keep their previous values.
  extractColumn(table_, Combo, context_.decimalSeparator, st_.Samples);
  st_.SampleCount = static_cast<uint16_t>(st_.Samples.size());
  if (st_.SampleCount == 0) {
    services_.messages->showError("There is no number in column!");
    st_.ExtractFailed = true;
    return;
  }
  st_.SampleAbsMax = Maxa(st_.Samples, st_.SampleCount);
}

void TForm1::mnk(uint8_t m) {
  LsmFit fit = kaldren::mnk(st_.Samples, st_.SampleCount, m, columnTitle(extractedColumn_));
  st_.Coeffs = std::move(fit.coeffs);
  st_.LsmValues = std::move(fit.values);
  st_.LsmDerivs = std::move(fit.derivs);
  st_.LsmValueAbsMax = fit.valueAbsMax;
  st_.LsmDerivAbsMax = fit.derivAbsMax;
}

void TForm1::spline() {
  SplineFit fit = kaldren::spline(st_.Samples, st_.SampleCount, columnTitle(extractedColumn_));
  st_.SplineA = std::move(fit.a);
  st_.Coeffs = std::move(fit.b);
  st_.SplineC = std::move(fit.c);
  st_.SplineD = std::move(fit.d);
  st_.SplineValues = std::move(fit.values);
  st_.SplineDerivs = std::move(fit.derivs);
  st_.SplineCount = fit.count;
  st_.SplineValueAbsMax = fit.valueAbsMax;
  st_.SplineDerivAbsMax = fit.derivAbsMax;
}

}  // namespace kaldren
