#pragma once
// Path pieces as the program names them: the file name without its directory, and the
// extension from the name's last point, the point included ("" when there is none).
#include <string>
#include <string_view>

namespace kaldren {

inline std::string extractFileName(std::string_view path) {
  const auto slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

inline std::string extractFileExt(std::string_view path) {
  const std::string name = extractFileName(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace kaldren
