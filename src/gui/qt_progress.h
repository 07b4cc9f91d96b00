#pragma once
#include <QObject>
#include <QPointer>

#include "core/ports/progress.h"

class QLineEdit;
class QProgressBar;

namespace arkelon {

// Drives a window's status line and progress bar; Escape is caught application-wide and
// handed to the next poll.
class QtProgress final : public QObject, public Progress {
public:
    QtProgress(QLineEdit* statusLine, QProgressBar* bar);
    ~QtProgress() override;

    void setStatus(std::string_view text) override;
    void showBar(bool visible) override;
    void setRange(int low, int high) override;
    void setPosition(int position) override;
    void repaint() override;
    void setWaitCursor(bool waiting) override;
    bool takeEscape() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> status_;
    QPointer<QProgressBar> bar_;
    bool busy_ = false;
    bool escape_ = false;
    bool waiting_ = false;
};

}  // namespace arkelon
