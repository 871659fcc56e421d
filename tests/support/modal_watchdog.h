#pragma once

// Closes every modal window that turns up, so that no test can hang on one, and records what
// each one showed. Tests that expect no modal window check that nothing was recorded; tests
// that open a real message box on purpose check that exactly the expected one came.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

namespace TestSupport {

struct ClosedModal {
    QString title;
    QString text; // a message box's text, else empty
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0; // the message box's buttons
    QString owner;   // the objectName of the window it opened over, if any
};

class ModalWatchdog : public QObject {
    Q_OBJECT

public:
    explicit ModalWatchdog(QObject* parent = nullptr);

    const QList<ClosedModal>& closed() const { return closed_; }
    QStringList closedTexts() const;
    void clear() { closed_.clear(); }
    // Off for a test that answers a message box itself with real input; on again by default.
    void setAnswering(bool answering) { answering_ = answering; }

private:
    void check();

    QTimer timer_;
    QList<ClosedModal> closed_;
    bool answering_ = true;
};

} // namespace TestSupport
