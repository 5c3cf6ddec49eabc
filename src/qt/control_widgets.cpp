#include "qt/control_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "model/chart.h"
#include "model/string_grid.h"
#include "qt/backdrop_label.h"
#include "qt/chart_binder.h"
#include "qt/frame_batch.h"
#include "qt/grid_model.h"
#include "qt/grid_view.h"
#include "qt/qt_text.h"
#include "qt/resources_init.h"
#include "qt/up_down_widget.h"

namespace kaldren::qt {

namespace {

using model::Kind;

// The width of `text`, exact where it matters: when the sum of its characters' own
// advances (no shaping, quick) leaves a good margin below `room`, the text fits and that
// sum is returned; otherwise the shaped width.
int textWidth(const QFontMetrics& fm, const QString& text, int room) {
  int rough = 0;
  for (const QChar ch : text) rough += fm.horizontalAdvance(ch);
  if (rough + rough / 8 + 4 < room) return rough;
  return fm.horizontalAdvance(text);
}

// After a user event the widget shows the model's state again: the model may have
// refused the change (a disabled control, a selected radio button clicked again).
template <class W>
std::function<void()> resyncing(W* w, std::function<void()> sync, std::function<void()> event) {
  return [guard = QPointer<W>(w), sync = std::move(sync), event = std::move(event)] {
    event();
    if (guard && sync) sync();
  };
}

// Forwards a left click on a label to the model label.
class LabelClicks : public QObject {
 public:
  LabelClicks(model::Label& label, QObject* parent) : QObject(parent), label_(label) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && label_.onClick)
      label_.click();
    return false;
  }

 private:
  model::Label& label_;
};

BoundWidget label(model::Label& c, QWidget* parent) {
  auto* l = new BackdropLabel(parent);
  new LabelBackdrop(l);
  l->installEventFilter(new LabelClicks(c, l));
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label's font metrics, kept while its font stays: a running label is placed again
  // with every text it shows.
  struct Metrics {
    QFont font;
    std::optional<QFontMetrics> fm;
  };
  auto metrics = std::make_shared<Metrics>();
  auto fontMetrics = [l, metrics]() -> const QFontMetrics& {
    if (!metrics->fm || metrics->font != l->font()) {
      metrics->font = l->font();
      metrics->fm.emplace(metrics->font);
    }
    return *metrics->fm;
  };
  std::function<void()> place = [&c, l, fontMetrics] {
    // A one-line label grows to its text, as the layout's labels size themselves; one
    // drawn for several lines wraps within its bounds instead. A label whose text is
    // cut to its width keeps that width.
    const QFontMetrics& fm = fontMetrics();
    const bool multiLine = c.height() >= 2 * fm.height();
    // A cut text comes with its own line breaks. Set again, the same wrap would lay the
    // text out and repaint the label anew.
    const bool wrap = multiLine && c.textFit() == model::TextFit::Grow;
    if (l->wordWrap() != wrap) l->setWordWrap(wrap);
    int w = c.width(), h = c.height();
    if (!multiLine) {
      if (c.textFit() == model::TextFit::Grow)
        w = std::max(w, textWidth(fm, l->text(), c.width() - 2) + 2);
      h = std::max(h, fm.height());
    }
    // A fixed size: a new text then repaints the label without asking its parent to lay
    // itself out again.
    l->move(c.left(), c.top());
    l->setFixedSize(w, h);
  };
  BoundWidget b;
  b.widget = l;
  b.place = place;
  b.sync = [&c, l, place, fontMetrics] {
    const QString whole = toQ(c.caption());
    QString shown = whole;
    if (c.textFit() == model::TextFit::Shrink) {
      // The font the label was given, smaller until its whole text fits its width.
      const int room = c.width() - 2;
      const QFont given = l->font();
      const int px = model::fittedFontPixels(
          c.caption(), QFontInfo(given).pixelSize(), room,
          [&given, room](int p, std::string_view s) {
            QFont f = given;
            f.setPixelSize(p);
            return textWidth(QFontMetrics(f),
                             QString::fromUtf8(s.data(), static_cast<int>(s.size())), room);
          });
      if (px != QFontInfo(given).pixelSize()) {
        QFont f = given;
        f.setPixelSize(px);
        l->setFont(f);
      }
    }
    const QFontMetrics& fm = fontMetrics();
    if (c.textFit() != model::TextFit::Grow && c.textFit() != model::TextFit::Shrink) {
      // The room a growing label would leave its text within the same width, on as many
      // lines as its height holds.
      const int room = c.width() - 2;
      shown = toQ(model::fittedLines(
          c.caption(), c.textFit(), room, std::max(1, c.height() / std::max(1, fm.height())),
          [&fm, room](std::string_view s) {
            return textWidth(fm, QString::fromUtf8(s.data(), static_cast<int>(s.size())), room);
          },
          c.fitSeparator()));
    }
    // What was cut away is read in the tip; a hint of the label's own comes first.
    if (c.hint().empty()) {
      const QString tip = shown == whole ? QString() : whole;
      if (l->toolTip() != tip) l->setToolTip(tip);
    }
    l->showText(shown, place);
  };
  return b;
}

BoundWidget button(model::Button& c, QWidget* parent) {
  auto* w = new QPushButton(parent);
  w->setAutoDefault(false);
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] { w->setText(toQ(c.caption())); };
  b.wire = [&c, w] { QObject::connect(w, &QPushButton::clicked, w, [&c] { c.click(); }); };
  return b;
}

template <class Model, class W>
BoundWidget checkable(Model& c, W* w) {
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    w->setText(toQ(c.caption()));
    w->setChecked(c.checked());
  };
  b.wire = [&c, w, sync = b.sync] {
    QObject::connect(w, &W::clicked, w, resyncing(w, sync, [&c] { c.click(); }));
  };
  return b;
}

BoundWidget comboBox(model::ComboBox& c, QWidget* parent) {
  auto* w = new QComboBox(parent);
  w->setMaxVisibleItems(16);
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    const QSignalBlocker block(w);
    // Items only grow one by one or are cleared: append what is new, rebuild otherwise.
    const auto& items = c.items();
    const int have = w->count();
    if (have > static_cast<int>(items.size())) w->clear();
    for (size_t i = static_cast<size_t>(w->count()); i < items.size(); ++i)
      w->addItem(toQ(items[i]));
    w->setCurrentIndex(c.itemIndex());
  };
  b.wire = [&c, w, sync = b.sync] {
    QObject::connect(w, qOverload<int>(&QComboBox::activated), w,
                     [&c, w, sync](int i) { resyncing(w, sync, [&c, i] { c.userSelect(i); })(); });
  };
  return b;
}

BoundWidget upDown(model::UpDown& c, QWidget* parent) {
  auto* w = new UpDownWidget(parent);
  BoundWidget b;
  b.widget = w;
  b.wire = [&c, w] {
    QObject::connect(w, &UpDownWidget::pressed, w, [&c] { c.userMouseDown(); });
    QObject::connect(w, &UpDownWidget::stepped, w,
                     [&c](int delta) { c.userSetPosition(c.position() + delta); });
  };
  return b;
}

BoundWidget trackBar(model::TrackBar& c, QWidget* parent) {
  auto* w = new QSlider(Qt::Horizontal, parent);
  w->setTickPosition(QSlider::NoTicks);
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    const QSignalBlocker block(w);
    w->setRange(c.min(), c.max());
    // A click on the groove (and Page Up/Down) moves a tenth of the range: on a rate of
    // 1 to 100 ms a page is 10 ms, where a step of the arrow keys is 1.
    w->setPageStep(std::max(1, (c.max() - c.min() + 1) / 10));
    w->setValue(c.position());
  };
  b.wire = [&c, w, sync = b.sync] {
    QObject::connect(w, &QSlider::valueChanged, w, [&c, w, sync](int v) {
      resyncing(w, sync, [&c, v] { c.userSetPosition(v); })();
    });
  };
  return b;
}

BoundWidget spinEdit(model::SpinEdit& c, QWidget* parent) {
  auto* w = new QSpinBox(parent);
  // A typed number counts once it is whole (Enter or leaving the box), not digit by digit.
  w->setKeyboardTracking(false);
  w->setAccelerated(true);
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    const QSignalBlocker block(w);
    w->setRange(c.min(), c.max());
    w->setSpecialValueText(toQ(c.minimumText()));
    w->setValue(c.value());
  };
  b.wire = [&c, w, sync = b.sync] {
    QObject::connect(w, qOverload<int>(&QSpinBox::valueChanged), w, [&c, w, sync](int v) {
      resyncing(w, sync, [&c, v] { c.userSetValue(v); })();
    });
  };
  return b;
}

BoundWidget edit(model::Edit& c, QWidget* parent) {
  auto* w = new QLineEdit(parent);
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    const QString text = toQ(c.text());
    // Set only when it differs, so the caret stays where the user types.
    if (w->text() == text) return;
    const QSignalBlocker block(w);
    w->setText(text);
  };
  b.wire = [&c, w] {
    QObject::connect(w, &QLineEdit::textEdited, w,
                     [&c](const QString& t) { c.userSetText(t.toStdString()); });
  };
  return b;
}

BoundWidget progressBar(model::ProgressBar& c, QWidget* parent) {
  auto* w = new QProgressBar(parent);
  w->setTextVisible(false);
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    // A range of 0..0 would make Qt show a busy bar; an empty bar is what is meant.
    const int max = std::max(1, c.max());
    const int value = c.position();
    // During a run the position moves by a tick at a time, far less than a pixel of a
    // long run's bar; such a step would not repaint the bar, and the value waits until
    // it adds up to a pixel. The ends of the range and any change outside a run's
    // frames are shown at once.
    if (FrameBatch::open() && w->maximum() == max && value > 0 && value < max && w->value() > 0) {
      const qint64 moved = std::abs(qint64(value) - w->value());
      if (moved * std::max(1, w->width()) < max) return;
    }
    w->setRange(0, max);
    w->setValue(value);
  };
  return b;
}

BoundWidget groupBox(model::Control& c, QWidget* parent) {
  auto* w = new QGroupBox(parent);
  // A thin frame with the caption on its top line: the children's bounds were laid out
  // for that frame, which starts a few pixels down rather than below the caption.
  w->setStyleSheet(
      QStringLiteral("QGroupBox { border: 1px solid #b4b4b4; border-radius: 2px; margin-top: 6px; }"
                     "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                     " left: 7px; padding: 0 2px; }"));
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    const QString title = toQ(c.caption());
    if (title == w->title()) return;
    w->setTitle(title);
    // A longer title may now reach a label that filled itself.
    for (QLabel* l : w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
      fillWithBackdrop(*l);
  };
  return b;
}

BoundWidget panel(QWidget* parent) {
  auto* w = new QFrame(parent);
  w->setFrameStyle(QFrame::Panel | int(QFrame::Raised));
  BoundWidget b;
  b.widget = w;
  return b;
}

BoundWidget page(model::Control& c, QWidget* parent) {
  auto* tabs = qobject_cast<QTabWidget*>(parent);
  if (!tabs) {
    BoundWidget b;
    b.widget = new QWidget(parent);
    return b;
  }
  auto* w = new QWidget;
  // The page shows its window's background, not the tab frame's shade.
  w->setAutoFillBackground(true);
  tabs->addTab(w, toQ(c.caption()));
  BoundWidget b;
  b.widget = w;
  b.managed = true;
  b.sync = [&c, w, tabs] {
    const int i = tabs->indexOf(w);
    if (i < 0) return;
    tabs->setTabText(i, toQ(c.caption()));
    tabs->setTabEnabled(i, c.enabled());
    tabs->setTabVisible(i, c.visible());
  };
  return b;
}

BoundWidget pageControl(model::PageControl& c, QWidget* parent) {
  auto* w = new QTabWidget(parent);
  BoundWidget b;
  b.widget = w;
  b.sync = [&c, w] {
    const QSignalBlocker block(w);
    w->setCurrentIndex(c.activePageIndex());
  };
  b.wire = [&c, w, sync = b.sync] {
    QObject::connect(w, &QTabWidget::currentChanged, w, [&c, w, sync](int i) {
      if (i == c.activePageIndex()) return;
      resyncing(w, sync, [&c, i] { c.userSelect(i); })();
    });
  };
  return b;
}

BoundWidget stringGrid(model::StringGrid& c, QWidget* parent) {
  auto* w = new GridView(parent);
  auto* model = new GridModel(c, w);
  w->setModel(model);
  // A plain grid: no fixed row or column, cells scrolled and selected but not edited.
  w->horizontalHeader()->hide();
  w->verticalHeader()->hide();
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setWordWrap(false);
  // Fixed section sizes keep a 65535-row table as quick as a short one; the user sizes
  // a column by its border in the grid (GridView), as the header is hidden.
  w->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  w->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  w->horizontalHeader()->setDefaultSectionSize(64);
  w->verticalHeader()->setMinimumSectionSize(1);
  w->verticalHeader()->setDefaultSectionSize(QFontMetrics(w->font()).height() + 6);
  BoundWidget b;
  b.widget = w;
  b.sync = [model] { model->reload(); };
  return b;
}

// A picture of the program's own, scaled to the control's bounds; a click reaches the
// model.
class PictureWidget : public QLabel {
 public:
  PictureWidget(model::Image& image, QWidget* parent) : QLabel(parent), image_(image) {
    setPixmap(QPixmap(imagePath(image)));
    setScaledContents(true);
    if (image.transparent()) setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QLabel::mousePressEvent(event);
    image_.click();
  }

 private:
  model::Image& image_;
};

BoundWidget image(model::Image& c, QWidget* parent) {
  BoundWidget b;
  b.widget = new PictureWidget(c, parent);
  return b;
}

BoundWidget chart(model::Chart& c, QWidget* parent) {
  BoundWidget b;
  b.widget = bindChart(c, parent);
  b.ownLook = true;
  return b;
}

}  // namespace

QString imagePath(const model::Image& image) {
  ensureResources();
  return QStringLiteral(":/images/") + toQ(image.picture()) + QStringLiteral(".png");
}

BoundWidget makeControlWidget(model::Control& c, QWidget* parent) {
  switch (c.kind()) {
    case Kind::Label:
      return label(static_cast<model::Label&>(c), parent);
    case Kind::Button:
      return button(static_cast<model::Button&>(c), parent);
    case Kind::CheckBox:
      return checkable(static_cast<model::CheckBox&>(c), new QCheckBox(parent));
    case Kind::RadioButton: {
      // The model clears the siblings itself, and may leave a group with none selected.
      auto* w = new QRadioButton(parent);
      w->setAutoExclusive(false);
      return checkable(static_cast<model::RadioButton&>(c), w);
    }
    case Kind::ComboBox:
      return comboBox(static_cast<model::ComboBox&>(c), parent);
    case Kind::UpDown:
      return upDown(static_cast<model::UpDown&>(c), parent);
    case Kind::TrackBar:
      return trackBar(static_cast<model::TrackBar&>(c), parent);
    case Kind::ProgressBar:
      return progressBar(static_cast<model::ProgressBar&>(c), parent);
    case Kind::SpinEdit:
      return spinEdit(static_cast<model::SpinEdit&>(c), parent);
    case Kind::Edit:
      return edit(static_cast<model::Edit&>(c), parent);
    case Kind::GroupBox:
      return groupBox(c, parent);
    case Kind::Panel:
      return panel(parent);
    case Kind::Page:
      return page(c, parent);
    case Kind::PageControl:
      return pageControl(static_cast<model::PageControl&>(c), parent);
    case Kind::StringGrid:
      return stringGrid(static_cast<model::StringGrid&>(c), parent);
    case Kind::Chart:
      return chart(static_cast<model::Chart&>(c), parent);
    case Kind::Image:
      return image(static_cast<model::Image&>(c), parent);
    case Kind::Form:
      break;
  }
  BoundWidget b;
  b.widget = new QWidget(parent);
  return b;
}

}  // namespace kaldren::qt
