#pragma once
// The Advanced Options window: shows an AdvancedOptions and forwards the user's actions to it.
#include <QDialog>
#include <functional>
#include <map>

#include "app/advanced_options.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSlider;

namespace arkelon {

class BitmapButton;

class AdvancedOptionsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AdvancedOptionsDialog(AdvancedOptions& options, QWidget* parent = nullptr);

    // Escape and the close box.
    void reject() override;

private:
    QGroupBox* createChoices();
    QGroupBox* createBoostGroup();
    void placeButtons();
    void run(const std::function<void()>& action);
    void refresh();

    AdvancedOptions& options_;
    std::map<AdvancedChoice, QRadioButton*> choices_;
    QCheckBox* talk_;
    QSlider* slider_ = nullptr;
    BitmapButton* save_;
    BitmapButton* cancel_;
};

// Whether the system clipboard holds a picture now.
bool clipboardHoldsImage();

}  // namespace arkelon
