#include "gui/qt_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "gui/choose_category_dialog.h"
#include "gui/qt_look.h"
#include "gui/text_entry_dialog.h"

namespace arkelon {

namespace {

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::Error: return QMessageBox::Critical;
        case Icon::Question: return QMessageBox::Question;
        case Icon::Warning: return QMessageBox::Warning;
        case Icon::Information: break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButton runBox(Icon icon, std::string_view text, std::string_view title,
                                   QMessageBox::StandardButtons buttons) {
    QMessageBox box(qtIcon(icon), qText(title), qText(text), buttons);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<std::string> chosen(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

void QtPrompts::message(Icon icon, std::string_view text, std::string_view title) {
    runBox(icon, text, title, QMessageBox::Ok);
}

Answer QtPrompts::ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) {
    const auto allowed = buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (runBox(icon, text, title, allowed)) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<std::string> QtPrompts::chooseOpenFile(const FileRequest& request) {
    return chosen(QFileDialog::getOpenFileName(nullptr, qText(request.title), qText(request.initialFolder), qText(request.filter)));
}

std::vector<std::string> QtPrompts::chooseOpenFiles(const FileRequest& request) {
    std::vector<std::string> paths;
    for (const QString& path :
         QFileDialog::getOpenFileNames(nullptr, qText(request.title), qText(request.initialFolder), qText(request.filter)))
        paths.push_back(path.toStdString());
    return paths;
}

std::optional<std::string> QtPrompts::chooseSaveFile(const FileRequest& request) {
    const QString start = qText(request.initialFolder) + qText(request.defaultName);
    return chosen(QFileDialog::getSaveFileName(nullptr, qText(request.title), start, qText(request.filter)));
}

std::optional<std::string> QtPrompts::chooseFolder(const FileRequest& request) {
    return chosen(QFileDialog::getExistingDirectory(nullptr, qText(request.title), qText(request.initialFolder)));
}

std::optional<EnteredText> QtPrompts::enterText(const TextEntryRequest& request) {
    TextEntryDialog dialog(request, *this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.entered();
}

CategoryChoice QtPrompts::chooseCategory(const std::vector<std::string>& categories, std::string_view preselect,
                                         CategoryEdits& edits) {
    ChooseCategoryDialog dialog(categories, preselect, edits, *this);
    dialog.exec();
    return dialog.choice();
}

}  // namespace arkelon
