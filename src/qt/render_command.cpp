#include "qt/render_command.h"

#include <qwt_plot.h>

#include <exception>
#include <iostream>

#include "app/form1.h"
#include "app/render_request.h"
#include "app/startup.h"
#include "base/error.h"
#include "pages/portrait_page.h"
#include "qt/chart_output.h"
#include "qt/main_window.h"
#include "qt/platform_services.h"
#include "qt/program_look.h"
#include "qt/qt_text.h"
#include "qt/startup_host.h"
#include "settings/read_only_settings.h"

namespace kaldren::qt {

namespace {

// No one is there to read a message box or answer a question: the first error ends
// the picture, notes go to standard error, every question is answered No.
class RenderMessages : public model::MessageService {
 public:
  void showError(const std::string& text) override {
    if (error_.empty()) error_ = text;
  }
  void showInfo(const std::string& text) override { std::cerr << text << '\n'; }
  // Throws the first error shown so far.
  void check() const {
    if (!error_.empty()) throw Error(error_);
  }

 private:
  std::string error_;
};

class NoDialogs : public model::FileDialogService {
 public:
  bool execute(model::OpenDialog&) override { return false; }
  bool execute(model::SaveDialog&) override { return false; }
};

class NoWindows : public model::WindowService {
 public:
  void showModal(model::Form&) override {
    throw Error("A picture drawn from the command line cannot show a window.");
  }
  void closeModal(model::Form&) override {}
  void terminate() override {}
  void sleepMs(int) override {}
};

ChartPage& pageOf(TForm1& form, RenderPage page) {
  switch (page) {
    case RenderPage::Phase:
      return form.phase;
    case RenderPage::PseudoPhase:
      return form.pseudoPhase;
    case RenderPage::Schedule:
      break;
  }
  return form.schedule;
}

// The page laid out as the window would be at a size that gives `chart` exactly
// `size`; a chart whose page does not follow the width (a portrait beside its
// schedules) is given it all the same.
void sizeChart(ChartPage& page, model::Chart& chart, int width, int height) {
  model::Page& sheet = page.sheet();
  page.resize();
  const int dw = sheet.width() - chart.width(), dh = sheet.height() - chart.height();
  sheet.setBounds(0, 0, width + dw, height + dh);
  page.resize();
  if (chart.width() == width && chart.height() == height) return;
  chart.setBounds(chart.left(), chart.top(), width, height);
  if (auto* portrait = dynamic_cast<PortraitPage*>(&page)) portrait->placeAxisCaptions();
}

void render(const RenderRequest& request, char decimalSeparator) {
  // The window's fonts, so the picture is the one "Save as a picture" writes.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) applyProgramLook(*app);
  PlatformServices platform(toQ(kMainCaption));
  ReadOnlySettings settings(platform.settings);
  RenderMessages messages;
  NoDialogs dialogs;
  NoWindows windows;
  model::Services services = platform.services();
  services.settings = &settings;
  services.messages = &messages;
  services.dialogs = &dialogs;
  services.windows = &windows;
  services.clipboard = nullptr;
  model::Dispatcher dispatcher(messages);
  TForm1 form(services, dispatcher, ProgramContext{decimalSeparator, {}, programDirectory()});
  createMain(form);
  // The chart options and the language, as the window's first showing reads them.
  form.dispatch([&] {
    form.Form4->razm();
    if (form.state().Language == "Rus") form.Form4->landvibor("Rus");
  });
  messages.check();

  // Widgets go before the window of the logic they show.
  MainWindow window(form);
  ChartPage& page = pageOf(form, request.page);
  const std::vector<model::Chart*> charts = page.pictureCharts();
  if (charts.size() != 1) throw Error("This page has no single chart to draw.");
  model::Chart& chart = *charts.front();
  sizeChart(page, chart, request.layoutWidth(), request.layoutHeight());

  form.fileCommands.openProjectForPicture(request.project, request.data);
  messages.check();
  QwtPlot* plot = window.widgets().widgetAs<QwtPlot>(chart);
  if (!plot) throw Error("The chart \"" + chart.name() + "\" has no drawing.");
  // The settings' "Dark charts" draws the picture dark, as the screen would show it.
  const QByteArray bytes = chartsPicture(
      {plot}, request.format, model::PictureSize{request.width, request.height, request.dpi},
      form.Form4->CheckBox11.checked());
  if (bytes.isEmpty()) throw Error("The picture of \"" + chart.name() + "\" could not be made.");
  // Written whole or not at all: no picture is left half written.
  services.files->writeFile(request.out,
                            std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Qt's own notes (no runtime folder named, a font substituted) are no failure: standard
// error holds only the command's message, so a script can show it as it is.
void keepQtNotesQuiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
}

}  // namespace

void quietQtNotes() { qInstallMessageHandler(keepQtNotesQuiet); }

int runRender(const std::vector<std::string>& args, char decimalSeparator) {
  RenderRequest request;
  try {
    request = renderRequest(args);
  } catch (const Error& e) {
    std::cerr << e.what() << "\nusage: " << renderUsage() << '\n';
    return 1;
  }
  try {
    render(request, decimalSeparator);
    return 0;
  } catch (const Error& e) {
    std::cerr << e.what() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "The picture could not be made: " << e.what() << '\n';
  }
  return 1;
}

}  // namespace kaldren::qt
