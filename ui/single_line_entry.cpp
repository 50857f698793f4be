#include "ui/single_line_entry.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace kestrova {
namespace {

// CR and LF end a line; byte 26 (Ctrl-Z) ends the gearset file's data.
bool EndsLine(QChar c) {
  return c == u'\r' || c == u'\n' || c == QChar(26);
}

QString FirstLine(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (EndsLine(text[i])) return text.left(i);
  }
  return text;
}

bool HasLineBreak(const QString& text) {
  return std::any_of(text.begin(), text.end(), EndsLine);
}

// QLineEdit inserts the clipboard text whole from several places: the paste keys, the
// context menu, the middle button and a drop. Each is taken over here and inserts the
// first line instead.
class OneLineFilter : public QObject {
 public:
  explicit OneLineFilter(QLineEdit& entry) : QObject(&entry), entry_(entry) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // While the box is being destroyed it is no longer a QLineEdit, but still gets events.
    if (qobject_cast<QLineEdit*>(watched) != &entry_ || entry_.isReadOnly()) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
        Paste(QClipboard::Clipboard);
        return true;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection()) {
          return false;
        }
        entry_.deselect();
        Paste(QClipboard::Selection);
        return true;
      case QEvent::ContextMenu:
        if (entry_.contextMenuPolicy() != Qt::DefaultContextMenu) return false;
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      case QEvent::Drop:
        return DropFirstLine(static_cast<QDropEvent*>(event));
      default:
        return false;
    }
  }

 private:
  void Paste(QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    if (!text.isEmpty() || entry_.hasSelectedText()) entry_.insert(FirstLine(text));
  }

  // The box's own menu, whose Paste goes through Paste above.
  void ShowContextMenu(const QPoint& place) {
    QMenu* menu = entry_.createStandardContextMenu();
    for (QAction* action : menu->actions()) {
      // The menu's entries have no names; Paste is told by its caption, shortcut aside.
      if (action->text().section(u'\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
      action->disconnect(&entry_);
      connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(place);
  }

  // A drop of text with a line break goes to the box again with the first line only.
  bool DropFirstLine(QDropEvent* drop) {
    const QString text = drop->mimeData()->text();
    if (!HasLineBreak(text)) return false;
    QMimeData firstLine;
    firstLine.setText(FirstLine(text));
    QDropEvent cut(drop->position(), drop->possibleActions(), &firstLine, drop->buttons(),
                   drop->modifiers());
    cut.setDropAction(drop->dropAction());
    QCoreApplication::sendEvent(&entry_, &cut);
    drop->setDropAction(cut.dropAction());
    drop->setAccepted(cut.isAccepted());
    return true;
  }

  QLineEdit& entry_;
};

}  // namespace

void KeepEntryToOneLine(QLineEdit& entry) {
  entry.installEventFilter(new OneLineFilter(entry));
}

}  // namespace kestrova
