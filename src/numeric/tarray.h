#pragma once
// The numeric core's array types: a growable array of doubles indexed from 0 (a new
// length keeps the existing entries and fills new ones with 0), and a matrix of rows.
#include <vector>

namespace kaldren {

using TArray = std::vector<double>;
using TMatr = std::vector<TArray>;

}  // namespace kaldren
