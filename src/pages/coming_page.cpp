#include "pages/coming_page.h"

namespace kaldren {

using namespace model;

void ComingPage::notBuiltYet(const std::string& what) {
  work_.services().messages->showInfo(what + " cannot be constructed yet in this version.");
}

}  // namespace kaldren
