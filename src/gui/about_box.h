#pragma once
// The About box: program picture, edition line and a second line, under the caption given.
#include <QDialog>
#include <string>

class QLabel;

namespace arkelon {

class AboutBox final : public QDialog {
public:
    explicit AboutBox(const std::string& caption, QWidget* parent = nullptr);

    QLabel* editionLine() const { return edition_; }
    QLabel* secondLine() const { return second_; }

private:
    QLabel* edition_ = nullptr;
    QLabel* second_ = nullptr;
};

void showAboutBox(const std::string& caption, QWidget* parent = nullptr);

}  // namespace arkelon
