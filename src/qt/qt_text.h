#pragma once
// Texts cross the model/Qt border as UTF-8.
#include <QString>
#include <string>
#include <string_view>

namespace kaldren::qt {

inline QString toQ(const std::string& s) { return QString::fromStdString(s); }
inline QString toQ(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
inline QString toQ(const char* s) { return QString::fromUtf8(s); }
inline std::string fromQ(const QString& s) { return s.toStdString(); }

}  // namespace kaldren::qt
