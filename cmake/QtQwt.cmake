# Qt 5 Widgets/PrintSupport and Qwt 6.1. Debian's libqwt-qt5-dev ships no CMake package,
# so the header folder and the library are looked up by hand.
find_package(Qt5 5.15 REQUIRED COMPONENTS Widgets PrintSupport Svg Test)
find_path(QWT_INCLUDE_DIR qwt_plot.h
  PATHS /usr/include/qwt /usr/include/qt5/qwt /usr/local/include/qwt
  REQUIRED)
find_library(QWT_LIBRARY NAMES qwt-qt5 qwt REQUIRED)
add_library(Qwt::Qwt UNKNOWN IMPORTED)
set_target_properties(Qwt::Qwt PROPERTIES
  IMPORTED_LOCATION "${QWT_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QWT_INCLUDE_DIR}"
  INTERFACE_COMPILE_DEFINITIONS QWT_DLL
  INTERFACE_LINK_LIBRARIES "Qt5::Widgets;Qt5::PrintSupport"
  # Every file that sees Qwt gets the C++20 spelling of Qwt 6.1's series store first,
  # whatever the order of its includes (clang-format sorts them).
  INTERFACE_COMPILE_OPTIONS "SHELL:-include ${PROJECT_SOURCE_DIR}/src/qt/chart_qwt_compat.h")
