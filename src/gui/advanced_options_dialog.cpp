/*
 * Shows an AdvancedOptions as radio choices, a talk check box, a boost slider and Save and Cancel
 * buttons, and forwards each action to it. Clicks go through run, which calls the model and then
 * refresh, so the widgets are always redrawn from the model. Refresh also ends the dialog once the
 * model holds a result.
 */
#include "gui/advanced_options_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "core/settings/settings_catalogue.h"
#include "gui/bitmap_button.h"
#include "gui/qt_look.h"

namespace arkelon {
namespace {

// 192 x 280 dialog units of the classic dialog font; wider when the installed fonts need it.
constexpr int kWidth = 288;
constexpr int kHeight = 455;
constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 21;
constexpr int kButtonMargin = 11;
// The layout's bottom margin keeps this much free below the boost group; placeButtons sets the two
// buttons there by hand.
constexpr int kButtonBottomGap = 39;
constexpr int kGroupMargin = 6;

// A fixed text: a label, so that the dialog's layout measures it whole.
QLabel* fixedText(const char* text, const char* name, const QColor& colour, QWidget* parent) {
    auto* field = new QLabel(text, parent);
    field->setObjectName(name);
    field->setFont(boldArial16());
    setTextColour(field, colour);
    return field;
}

}  // namespace

AdvancedOptionsDialog::AdvancedOptionsDialog(AdvancedOptions& options, QWidget* parent)
    : QDialog(parent),
      options_(options),
      talk_(new QCheckBox("&Talk to me in plain English", this)),
      save_(namedButton("Save", {285, 284, 286, 283}, "save", "execute selection", this)),
      cancel_(namedButton("Cancel", {229, 228, 230, 227}, "cancel", "cancel", this)) {
    setWindowTitle("Advanced Options - Shortcuts");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kButtonBottomGap + kGroupMargin);
    layout->addWidget(createChoices());
    talk_->setObjectName("talk");
    talk_->setToolTip("enable voice help for all dialogs");
    talk_->setFont(boldArial16());
    setTextColour(talk_, Qt::white);
    layout->addWidget(talk_);
    layout->addWidget(createBoostGroup());
    fitFixedDialog(this, {kWidth, kHeight});
    // This runs after fitFixedDialog, so width() and height() are the final size the buttons are
    // placed against.
    placeButtons();

    connect(talk_, &QCheckBox::clicked, this, [this] { run([this] { options_.toggleTalk(); }); });
    // Dragging only passes the position on. The refresh waits for sliderReleased, and the blocker
    // in refresh keeps its setValue from coming back here.
    connect(slider_, &QSlider::valueChanged, this, [this](int position) { options_.moveSlider(position); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { run([this] { options_.releaseSlider(); }); });
    connect(save_, &BitmapButton::clicked, this, [this] { run([this] { options_.save(); }); });
    connect(cancel_, &BitmapButton::clicked, this, [this] { run([this] { options_.cancel(); }); });
    refresh();
}

QGroupBox* AdvancedOptionsDialog::createChoices() {
    auto* group = new QGroupBox(this);
    group->setObjectName("choices");
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    for (const auto& entry : kAdvancedChoices) {
        auto* radio = new QRadioButton(qText(entry.label), group);
        // Each radio is named from the enum's numeric value, so a choice's button can be found as
        // choiceN.
        radio->setObjectName(QString("choice%1").arg(static_cast<int>(entry.choice)));
        radio->setToolTip(qText(entry.tooltip));
        radio->setFont(boldArial16());
        column->addWidget(radio);
        choices_[entry.choice] = radio;
        // The choice is copied out of the loop entry so that each lambda captures its own choice
        // by value.
        const AdvancedChoice choice = entry.choice;
        connect(radio, &QRadioButton::clicked, this, [this, choice] { run([this, choice] { options_.choose(choice); }); });
    }
    return group;
}

QGroupBox* AdvancedOptionsDialog::createBoostGroup() {
    auto* group = new QGroupBox(this);
    group->setObjectName("boostGroup");
    auto* column = new QVBoxLayout(group);
    auto* title = fixedText("VedidUvazi Setting", "boostTitle", kYellow, group);
    slider_ = new QSlider(Qt::Horizontal, group);
    slider_->setObjectName("boost");
    slider_->setToolTip("set multithreading boost options");
    slider_->setRange(settings::kMinBoost, settings::kMaxBoost);
    slider_->setPageStep(1);
    slider_->setTickPosition(QSlider::TicksBelow);
    column->addWidget(title);
    column->addWidget(slider_);
    column->addWidget(fixedText("Max Integrity ---------------- Max Speed", "boostScale", kNavy, group));
    return group;
}

void AdvancedOptionsDialog::placeButtons() {
    // Save sits kButtonMargin from the left and Cancel as far from the right. At 288 by 455, top
    // is 416 and Cancel's left edge is 288 - 11 - 70 = 207.
    const int top = height() - kButtonBottomGap;
    save_->setGeometry(kButtonMargin, top, kButtonWidth, kButtonHeight);
    cancel_->setGeometry(width() - kButtonMargin - kButtonWidth, top, kButtonWidth, kButtonHeight);
}

// Escape and the close box only ask the model to close; the dialog ends only if refresh then finds
// a result.
void AdvancedOptionsDialog::reject() { run([this] { options_.closeBox(); }); }

void AdvancedOptionsDialog::run(const std::function<void()>& action) {
    action();
    refresh();
}

void AdvancedOptionsDialog::refresh() {
    for (auto& [choice, radio] : choices_) {
        const bool chosen = options_.choice() == choice;
        if (radio->isChecked() == chosen) continue;
        // An exclusive radio button cannot be unticked by itself.
        radio->setAutoExclusive(false);
        radio->setChecked(chosen);
        radio->setAutoExclusive(true);
    }
    for (auto& [choice, radio] : choices_) radio->setEnabled(options_.available(choice));
    talk_->setChecked(options_.talk());
    {
        // The blocker stops this setValue from emitting valueChanged and sending the position back
        // to moveSlider.
        const QSignalBlocker block(slider_);
        slider_->setValue(options_.sliderPosition());
    }
    save_->setEnabled(options_.saveEnabled());
    // Once the model holds a result, the dialog ends as accepted or rejected by the result's flag.
    if (const auto& result = options_.result()) QDialog::done(result->accepted ? QDialog::Accepted : QDialog::Rejected);
}

bool clipboardHoldsImage() {
    // A null mime data pointer counts as no image.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

}  // namespace arkelon
