#pragma once
// The size of a picture, asked after the save dialog for PNG, SVG and PDF: as on screen,
// or a width and height in pixels, or in millimetres at a resolution in dots per inch.
// The choice is kept as one text value of the settings key and offered again.
#include <optional>
#include <string>
#include <vector>

#include "model/control.h"
#include "model/form.h"
#include "model/services.h"

namespace kaldren {

class PictureSizeForm : public model::Form {
 public:
  enum class Unit { Screen, Pixels, Millimetres };
  // What the dialog holds: the width and height are in the unit chosen.
  struct Choice {
    Unit unit = Unit::Screen;
    int width = 1600;
    int height = 900;
    int dpi = 300;
    bool operator==(const Choice&) const = default;
  };
  // The most pixels a picture has on either side.
  static constexpr int kMaxPixels = 10000;
  // The value of the settings key the choice is kept in.
  static constexpr const char* kValueName = "PictureSize";

  explicit PictureSizeForm(model::Dispatcher* dispatcher, model::WindowService* windows = nullptr);

  model::RadioButton ScreenButton{this, "ScreenButton"};
  model::RadioButton PixelsButton{this, "PixelsButton"};
  model::RadioButton MillimetresButton{this, "MillimetresButton"};
  model::Label WidthLabel{this, "WidthLabel"};
  model::SpinEdit WidthEdit{this, "WidthEdit", 1, kMaxPixels, 1600};
  model::Label HeightLabel{this, "HeightLabel"};
  model::SpinEdit HeightEdit{this, "HeightEdit", 1, kMaxPixels, 900};
  model::Label ResolutionLabel{this, "ResolutionLabel"};
  model::SpinEdit ResolutionEdit{this, "ResolutionEdit", 10, 2400, 300};
  model::Label PixelsLabel{this, "PixelsLabel"};
  // The picture in the charts' dark look; only offered while "Dark charts" is on.
  model::CheckBox DarkBox{this, "DarkBox"};
  model::Button OkButton{this, "OkButton"};
  model::Button CancelButton{this, "CancelButton"};

  // Shows the dialog with `choice`; the size accepted, or none when the user cancelled.
  std::optional<model::PictureSize> run(const Choice& choice);
  // The controls set to `choice`, without showing anything (run() does it first).
  void select(const Choice& choice);
  // What the controls hold.
  Choice choice() const;

  // The pixels and resolution of a choice; "as on screen" has no size.
  static model::PictureSize sizeOf(const Choice& c);
  // The choice as kept in the settings key, and read back; a text that is no choice
  // reads as the default (as on screen).
  static std::string storedText(const Choice& c);
  static Choice fromStoredText(const std::string& text);

  // A size larger than kMaxPixels throws (the message gives the pixels) and the dialog
  // stays open; otherwise it closes with the size.
  void OkButtonClick();
  void CancelButtonClick();

  // The captions in the window's language (English where `lines` lack them).
  void setCaptions(const std::vector<std::string>& lines);

 private:
  void unitChosen(Unit unit);
  void showPixels();

  model::WindowService* windows_;
  std::optional<model::PictureSize> accepted_;
  Unit unit_ = Unit::Screen;  // the unit the edits hold
  bool filling_ = false;      // the program sets the controls
  std::string pixelsText_, tooLargeText_;
};

}  // namespace kaldren
