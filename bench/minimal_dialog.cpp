// The start-up benchmark's baseline (bench/startup.sh): a Qt Widgets program
// that shows an empty modal dialog. With --tab the dialog holds the least a
// property sheet shows: a tab widget with one page holding a label, and an OK
// button. With ORVANE_EXIT_AFTER_FIRST_PAINT=1 it closes the dialog once its
// first paint is over, as the sheet does (platform/FirstPaintExit.cpp).
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace {
class FirstPaintCloser : public QObject {
public:
    explicit FirstPaintCloser(QWidget* pWindow) : QObject(pWindow), m_pWindow(pWindow) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pWatched == m_pWindow && pEvent->type() == QEvent::Paint) {
            m_pWindow->removeEventFilter(this);
            QTimer::singleShot(0, m_pWindow, [w = m_pWindow] { w->close(); });
        }
        return false;
    }

private:
    QWidget* m_pWindow;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    if (argc > 1 && std::strcmp(argv[1], "--tab") == 0) {
        auto* layout = new QVBoxLayout(&dialog);
        auto* tabs = new QTabWidget(&dialog);
        tabs->addTab(new QLabel(QStringLiteral("A line of text on the page.")), QStringLiteral("Page"));
        layout->addWidget(tabs);
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        layout->addWidget(ok);
    }
    const char* psz = std::getenv("ORVANE_EXIT_AFTER_FIRST_PAINT");
    if (psz && std::strcmp(psz, "1") == 0) dialog.installEventFilter(new FirstPaintCloser(&dialog));
    dialog.exec();
    return 0;
}
