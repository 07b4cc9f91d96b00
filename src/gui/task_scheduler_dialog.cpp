/*
 * Presents a ScheduleSynchronize as the Task Scheduler window: four combo boxes for hour, minute,
 * frequency and weekday, a read-only vault line and five buttons. Every user action goes to
 * ScheduleSynchronize first, and refresh then rewrites all the widgets from its state, so the
 * model is the only store of the schedule. refresh also closes the dialog once the model reports a
 * result. showTaskScheduler wires the crontab scheduler, the path list and the reports viewer into
 * the model and runs the dialog modally.
 */
#include "gui/task_scheduler_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTime>

#include "app/associated_app.h"
#include "app/path_list.h"
#include "app/schedule_synchronize.h"
#include "core/common/path_rules.h"
#include "core/store/open_vault.h"
#include "gui/bitmap_button.h"
#include "gui/path_list_dialog.h"
#include "gui/qt_look.h"
#include "platform/linux/crontab_scheduler.h"

namespace arkelon {

namespace {

QComboBox* list(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// Pads to two digits with a leading zero: 7 becomes "07", while 45 stays "45".
QString twoDigits(int value) { return QString("%1").arg(value, 2, 10, QChar('0')); }

}  // namespace

TaskSchedulerDialog::TaskSchedulerDialog(ScheduleSynchronize& schedule, QWidget* parent)
    : QDialog(parent),
      schedule_(schedule),
      hour_(list("hour", this)),
      minute_(list("minute", this)),
      frequency_(list("frequency", this)),
      weekday_(list("weekday", this)),
      vault_(new QLineEdit(this)),
      open_(namedButton("Open", {217, 216, 218, 215}, "open", "specify vault to synchronize", this)),
      save_(namedButton("Save", {285, 284, 286, 283}, "save", "activate synchronize task", this)),
      remove_(namedButton("Remove", {167, 168, 169, 170}, "remove", "remove active synchronize task", this)),
      view_(namedButton("View", {181, 180, 182, 179}, "view", "view synchronize reports", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("Task Scheduler");
    // The hour list starts at 01, so index 0 is not hour 0; refresh takes this box's index from
    // hourEntry() rather than from a raw hour.
    for (int hour = 1; hour <= 23; ++hour) hour_->addItem(twoDigits(hour));
    // Minutes 00 to 59 sit at indices equal to their value, so refresh can set the index straight
    // from trigger.minute.
    for (int minute = 0; minute <= 59; ++minute) minute_->addItem(twoDigits(minute));
    // refresh casts the frequency to an index and chooseFrequency receives the index, so this
    // order has to match the frequency values.
    frequency_->addItems({"daily", "weekly", "monthly"});
    for (std::string_view day : kWeekdayNames) weekday_->addItem(QString::fromLatin1(day.data(), static_cast<int>(day.size())));
    vault_->setObjectName("vault");
    vault_->setReadOnly(true);
    vault_->setMaxLength(500);

    auto* group = new QGroupBox("Select Vault and Synchronize Time and Frequency", this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Task Timer  HH:MM", group), 0, 0);
    auto* time = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(hour_), static_cast<QWidget*>(minute_),
                       static_cast<QWidget*>(frequency_), static_cast<QWidget*>(weekday_)})
        time->addWidget(w);
    time->addStretch();
    grid->addLayout(time, 0, 1);
    grid->addWidget(new QLabel("Vault to synchronize", group), 1, 0);
    grid->addWidget(vault_, 1, 1);
    vault_->setMinimumWidth(360);

    auto* layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0);
    auto* buttons = new QHBoxLayout;
    for (BitmapButton* b : {open_, save_, remove_, view_, cancel_}) buttons->addWidget(b);
    layout->addLayout(buttons, 1, 0);

    // activated fires only on user choices and not on setCurrentIndex, so refresh cannot feed
    // changes back into the model.
    connect(hour_, &QComboBox::activated, this, [this](int entry) {
        schedule_.chooseHour(entry);
        refresh();
    });
    connect(minute_, &QComboBox::activated, this, [this](int entry) {
        schedule_.chooseMinute(entry);
        refresh();
    });
    connect(frequency_, &QComboBox::activated, this, [this](int entry) {
        schedule_.chooseFrequency(entry);
        refresh();
    });
    connect(weekday_, &QComboBox::activated, this, [this](int entry) {
        schedule_.chooseWeekday(entry);
        refresh();
    });
    // Each button goes through run, so the model acts first, and the widget state and any close
    // follow from its new state.
    connect(open_, &BitmapButton::clicked, this, [this] { run(&ScheduleSynchronize::open); });
    connect(save_, &BitmapButton::clicked, this, [this] { run(&ScheduleSynchronize::save); });
    connect(remove_, &BitmapButton::clicked, this, [this] { run(&ScheduleSynchronize::remove); });
    connect(view_, &BitmapButton::clicked, this, [this] { run(&ScheduleSynchronize::view); });
    connect(cancel_, &BitmapButton::clicked, this, [this] { run(&ScheduleSynchronize::cancel); });
    // Syncs the widgets from the model before sizing, so the weekday box's visibility is already
    // settled when the dialog is fitted.
    refresh();
    fitFixedDialog(this);
}

// The base reject is not called: the dialog closes only when refresh finds a result after the
// model's cancel.
void TaskSchedulerDialog::reject() { run(&ScheduleSynchronize::cancel); }

void TaskSchedulerDialog::run(void (ScheduleSynchronize::*click)()) {
    (schedule_.*click)();
    refresh();
}

void TaskSchedulerDialog::refresh() {
    const TaskTrigger& trigger = schedule_.settings().trigger;
    // Blocks the boxes' signals while their indices are set from code; the blockers release them
    // when they leave scope at the end of refresh.
    const QSignalBlocker h(hour_), m(minute_), f(frequency_), w(weekday_);
    hour_->setCurrentIndex(schedule_.hourEntry());
    minute_->setCurrentIndex(trigger.minute);
    frequency_->setCurrentIndex(static_cast<int>(trigger.frequency));
    weekday_->setCurrentIndex(trigger.weekday);
    vault_->setText(qText(schedule_.settings().vault));
    // Hour, minute and frequency share timeEnabled; the weekday box has its own visibility and
    // enable rules.
    for (QWidget* w2 : {static_cast<QWidget*>(hour_), static_cast<QWidget*>(minute_),
                        static_cast<QWidget*>(frequency_)})
        w2->setEnabled(schedule_.timeEnabled());
    weekday_->setVisible(schedule_.weekdayShown());
    weekday_->setEnabled(schedule_.weekdayEnabled());
    open_->setEnabled(schedule_.openEnabled());
    save_->setEnabled(schedule_.saveEnabled());
    remove_->setEnabled(schedule_.removeEnabled());
    // A result ends the dialog: Cancelled maps to Rejected, and any other result maps to Accepted.
    if (const auto result = schedule_.result())
        QDialog::done(*result == ScheduleResult::Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void showTaskScheduler(const MainWindowServices& services, const OpenVault& vault,
                       std::function<void(std::string_view)> tip, QWidget* parent) {
    // The scheduler and the service structs live on this stack frame and are captured by
    // reference; they stay valid because exec blocks until the dialog ends.
    CrontabScheduler scheduler;
    const PathListServices pathServices{
        services.prompts, tip,
        [&services](const std::string& path) { openWithAssociatedApp(services.apps, services.prompts, path); }};
    ScheduleServices scheduleServices{
        services.folders, services.prompts, scheduler, tip, [&](const std::vector<std::string>& reports) {
            showPathList(pathListSettings(PathListMode::SyncReports, reports), pathServices, parent);
        }};
    // A secure vault is never synchronized unattended: the dialog starts without one.
    const std::string path = endsWithNoCase(vault.path, "ddbs") ? std::string() : vault.path;
    // The current hour and minute seed the model's starting trigger.
    const QTime now = QTime::currentTime();
    ScheduleSynchronize schedule(scheduleServices, path, {now.hour(), now.minute()});
    TaskSchedulerDialog dialog(schedule, parent);
    dialog.exec();
}

}  // namespace arkelon
