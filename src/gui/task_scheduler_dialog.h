#pragma once
// The Task Scheduler window: shows a ScheduleSynchronize and forwards clicks to it.
#include <QDialog>

#include "gui/main_window.h"

class QComboBox;
class QLineEdit;

namespace arkelon {

class BitmapButton;
class ScheduleSynchronize;
struct OpenVault;

class TaskSchedulerDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TaskSchedulerDialog(ScheduleSynchronize& schedule, QWidget* parent = nullptr);

    // Escape and the close box count as Cancel.
    void reject() override;

private:
    void run(void (ScheduleSynchronize::*click)());
    void refresh();

    ScheduleSynchronize& schedule_;
    QComboBox* hour_;
    QComboBox* minute_;
    QComboBox* frequency_;
    QComboBox* weekday_;
    QLineEdit* vault_;
    BitmapButton* open_;
    BitmapButton* save_;
    BitmapButton* remove_;
    BitmapButton* view_;
    BitmapButton* cancel_;
};

// F6: the dialog for the window's open vault, over the user's crontab.
void showTaskScheduler(const MainWindowServices& services, const OpenVault& vault,
                       std::function<void(std::string_view)> tip, QWidget* parent);

}  // namespace arkelon
