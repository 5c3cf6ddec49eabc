// Placeholder bodies of the "Schedule" page's handlers; the page's own files replace
// this one.
#include "app/form1.h"

namespace kaldren {

void TForm1::consGraphClick() {}
void TForm1::graph() {}
void TForm1::postroenie(const TArray&, double, uint16_t, int32_t) {}
void TForm1::RadioButton1Click() {}
void TForm1::RadioButton2Click() {}
void TForm1::RadioButton3Click() {}
void TForm1::CheckBox1Click() {}
void TForm1::Timer1Timer() {}
void TForm1::timerend() {}
void TForm1::SSActionExecute() {}
void TForm1::AbortActionExecute() {}
void TForm1::ClearActionExecute() {}
void TForm1::TrackBar1Change() {}
void TForm1::UpDown2MouseDown() {}
void TForm1::UndoActionExecute() {}
void TForm1::RedoActionExecute() {}
void TForm1::Chart1Zoom() {}
void TForm1::Chart1UndoZoom() {}

}  // namespace kaldren
