#pragma once
// A column of the table as numbers, as the column extraction (CM) hands it to a page.
#include <cstdint>
#include <string>

#include "numeric/tarray.h"

namespace kaldren {

struct ColumnSamples {
  TArray Samples;            // element k from row k + 1
  uint16_t SampleCount = 0;  // the entries of Samples
  double SampleAbsMax = 0;   // their largest absolute value
  // The column as its picker shows it: the fits name it in their messages.
  std::string title;
};

}  // namespace kaldren
