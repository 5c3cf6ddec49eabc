/*
 * Asks for a picture's size in one of three units and gives it back in pixels with its resolution.
 * run() puts a choice into the controls, shows the dialog and returns accepted_, which only the OK
 * button fills. Changed numbers go to showPixels() and a changed unit to unitChosen(); both do
 * nothing while filling_ is set, that is, while the code itself sets the controls. The line of
 * pixels and the OK button both use sizeOf(choice()), so the size shown is the size delivered.
 */
#include "app/picture_size_form.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "app/file_command_texts.h"
#include "base/captions.h"
#include "base/error.h"

namespace kaldren {

using namespace model;

namespace {

constexpr double kMillimetresPerInch = 25.4;

// 100 mm at 300 dpi is 1181.1, so 1181 pixels. The product of the two ints is at most 10000 * 2400
// within the edits' limits, which fits an int.
int toPixels(int millimetres, int dpi) {
  return static_cast<int>(std::lround(millimetres * dpi / kMillimetresPerInch));
}

// Rounded to whole millimetres, so the way back can differ a little: 1600 pixels at 300 dpi become
// 135 mm, and those become 1594 pixels.
int toMillimetres(int pixels, int dpi) {
  return static_cast<int>(std::lround(pixels * kMillimetresPerInch / dpi));
}

// In the order of Unit, whose number is the index here. The words are part of the stored text: if
// one is changed, values stored with it read as the default.
const char* const kUnitWords[] = {"screen", "px", "mm"};

}  // namespace

PictureSizeForm::PictureSizeForm(Dispatcher* dispatcher, WindowService* windows)
    : Form("PictureSizeForm", {}, dispatcher), windows_(windows) {
  setClientSize(360, 232);
  setMinimizeBox(false);
  setPlacement(Placement::OwnerCentre);
  // The three units one below the other, then the numbers, each beside its name.
  RadioButton* units[] = {&ScreenButton, &PixelsButton, &MillimetresButton};
  for (int k = 0; k < 3; ++k) {
    units[k]->setBounds(12, 12 + 24 * k, 330, 19);
    // The position in `units` is cast to Unit, so the array must keep the enumeration's order.
    units[k]->onClick = [this, k] { unitChosen(static_cast<Unit>(k)); };
  }
  const std::pair<Label*, SpinEdit*> numbers[] = {
      {&WidthLabel, &WidthEdit}, {&HeightLabel, &HeightEdit}, {&ResolutionLabel, &ResolutionEdit}};
  for (int k = 0; k < 3; ++k) {
    numbers[k].first->setBounds(12, 93 + 28 * k, 220, 17);
    numbers[k].second->setBounds(240, 90 + 28 * k, 100, 21);
    numbers[k].second->onChange = [this] { showPixels(); };
  }
  PixelsLabel.setBounds(12, 174, 336, 17);
  DarkBox.setBounds(12, 201, 145, 19);
  DarkBox.setEnabled(false);
  OkButton.setBounds(164, 198, 85, 25);
  CancelButton.setBounds(255, 198, 85, 25);
  OkButton.onClick = [this] { OkButtonClick(); };
  CancelButton.onClick = [this] { CancelButtonClick(); };
  // Comes before the selection because it also sets pixelsText_, which showPixels() fills with the
  // numbers.
  setCaptions({});
  select(Choice{});
}

std::optional<PictureSize> PictureSizeForm::run(const Choice& c) {
  select(c);
  // A size accepted at an earlier showing must not be returned when this one ends without OK.
  accepted_.reset();
  if (windows_) windows_->showModal(*this);
  return accepted_;
}

void PictureSizeForm::select(const Choice& c) {
  // Handlers that fire while the controls are set return at once, so no number is converted and
  // the pixels are worked out once, from the complete choice.
  filling_ = true;
  unit_ = c.unit;
  ScreenButton.setChecked(c.unit == Unit::Screen);
  PixelsButton.setChecked(c.unit == Unit::Pixels);
  MillimetresButton.setChecked(c.unit == Unit::Millimetres);
  WidthEdit.setValue(c.width);
  HeightEdit.setValue(c.height);
  ResolutionEdit.setValue(c.dpi);
  filling_ = false;
  showPixels();
}

PictureSizeForm::Choice PictureSizeForm::choice() const {
  return {unit_, WidthEdit.value(), HeightEdit.value(), ResolutionEdit.value()};
}

void PictureSizeForm::unitChosen(Unit unit) {
  if (filling_ || unit == unit_) return;
  // Between pixels and millimetres the picture keeps its size: the numbers change.
  const int dpi = ResolutionEdit.value();
  // Only pixels and millimetres convert into each other. "As on screen" has no numbers of its own,
  // so going to or from it leaves the edits as they are.
  filling_ = true;
  if (unit_ == Unit::Pixels && unit == Unit::Millimetres) {
    WidthEdit.setValue(toMillimetres(WidthEdit.value(), dpi));
    HeightEdit.setValue(toMillimetres(HeightEdit.value(), dpi));
  } else if (unit_ == Unit::Millimetres && unit == Unit::Pixels) {
    WidthEdit.setValue(toPixels(WidthEdit.value(), dpi));
    HeightEdit.setValue(toPixels(HeightEdit.value(), dpi));
  }
  filling_ = false;
  // Set after the conversion, which needs the old unit, and before showPixels(), which reads the
  // new one.
  unit_ = unit;
  showPixels();
}

void PictureSizeForm::showPixels() {
  if (filling_) return;
  const bool sized = unit_ != Unit::Screen;
  for (Control* c :
       {static_cast<Control*>(&WidthLabel), static_cast<Control*>(&WidthEdit),
        static_cast<Control*>(&HeightLabel), static_cast<Control*>(&HeightEdit),
        static_cast<Control*>(&ResolutionLabel), static_cast<Control*>(&ResolutionEdit)})
    c->setEnabled(sized);
  const PictureSize s = sizeOf(choice());
  PixelsLabel.setCaption(
      sized ? file_texts::filled(pixelsText_, std::to_string(s.width), std::to_string(s.height))
            : "");
}

// 100 x 50 mm at 300 dpi gives 1181 x 591 pixels. The result is not limited here: 1000 mm at 300
// dpi gives 11811, above kMaxPixels, which the OK button checks.
PictureSize PictureSizeForm::sizeOf(const Choice& c) {
  switch (c.unit) {
    case Unit::Screen:
      return {};
    case Unit::Pixels:
      return {c.width, c.height, c.dpi};
    case Unit::Millimetres:
      return {toPixels(c.width, c.dpi), toPixels(c.height, c.dpi), c.dpi};
  }
  return {};
}

// The unit's word, width, height and dpi, parted by spaces, as in "mm 100 50 300".
std::string PictureSizeForm::storedText(const Choice& c) {
  return std::string(kUnitWords[static_cast<int>(c.unit)]) + " " + std::to_string(c.width) + " " +
         std::to_string(c.height) + " " + std::to_string(c.dpi);
}

PictureSizeForm::Choice PictureSizeForm::fromStoredText(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  Choice c;
  int w = 0, h = 0, dpi = 0;
  // All four fields must be there with nothing but white space after them. eof() is asked rather
  // than the stream's state, because skipping white space at the end of the text can itself set
  // the fail bit.
  if (!(in >> word >> w >> h >> dpi) || !(in >> std::ws).eof()) return Choice{};
  // The same limits as the spin edits have, so a stored choice always fits the controls.
  if (w < 1 || w > kMaxPixels || h < 1 || h > kMaxPixels || dpi < 10 || dpi > 2400) return Choice{};
  for (int u = 0; u < 3; ++u)
    if (word == kUnitWords[u]) return {static_cast<Unit>(u), w, h, dpi};
  return Choice{};
}

void PictureSizeForm::OkButtonClick() {
  // Checked before accepted_ is set and the window closed, so a refused size leaves no result
  // behind.
  const PictureSize s = sizeOf(choice());
  if (s.width > kMaxPixels || s.height > kMaxPixels)
    throw Error(
        file_texts::filled(tooLargeText_, std::to_string(s.width), std::to_string(s.height)));
  accepted_ = s;
  if (windows_) windows_->closeModal(*this);
}

void PictureSizeForm::CancelButtonClick() {
  accepted_.reset();
  if (windows_) windows_->closeModal(*this);
}

void PictureSizeForm::setCaptions(const std::vector<std::string>& L) {
  setCaption(addedCaption(L, Caption::PictureSizeTitle));
  ScreenButton.setCaption(addedCaption(L, Caption::AsOnScreen));
  PixelsButton.setCaption(addedCaption(L, Caption::InPixels));
  DarkBox.setCaption(addedCaption(L, Caption::DarkPicture));
  MillimetresButton.setCaption(addedCaption(L, Caption::InMillimetres));
  WidthLabel.setCaption(addedCaption(L, Caption::PictureWidth));
  HeightLabel.setCaption(addedCaption(L, Caption::PictureHeight));
  ResolutionLabel.setCaption(addedCaption(L, Caption::PictureResolution));
  pixelsText_ = addedCaption(L, Caption::PicturePixels);
  tooLargeText_ = addedCaption(L, Caption::PictureTooLarge);
  OkButton.setCaption(addedCaption(L, Caption::Ok));
  CancelButton.setCaption(addedCaption(L, Caption::Cancel));
  // Words the line of pixels anew with the text just set.
  showPixels();
}

}  // namespace kaldren
