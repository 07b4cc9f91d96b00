/*
 * Answers the program's prompts with Qt dialogs: message boxes, file and folder choosers, text
 * entry and category choice. runBox shows an application-modal QMessageBox with plain text and
 * maps the program's icons to Qt's. Every file prompt goes through runFileDialog, which turns the
 * request's filter string into name filters and, for saves, keeps the default suffix in step with
 * the selected filter.
 */
#include "gui/qt_prompts.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>

#include "core/common/file_filter.h"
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
        // Information falls out of the switch to share the return below, which also covers any
        // value outside the enum.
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
    // An empty path means nothing was chosen, as on Cancel.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

// The one file dialog behind every open and save prompt. AnyFile saves: a name typed without
// an extension gets the one the chosen filter implies, before the overwrite question.
QStringList runFileDialog(const FileRequest& request, QFileDialog::FileMode mode) {
    const bool save = mode == QFileDialog::AnyFile;
    const std::vector<FileFilter> filters = parseFileFilters(request.filter);
    QStringList names;
    for (const FileFilter& filter : filters) names << qText(nameFilterText(filter));
    QFileDialog dialog(nullptr, qText(request.title), qText(request.initialFolder));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(mode);
    // Qt's own dialog starts with its size, type and date columns too narrow for their texts.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(800, 480)));
    // When no child named treeView exists, the columns are left as they are.
    if (auto* details = dialog.findChild<QTreeView*>("treeView"))
        for (const int column : {1, 2, 3}) details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    if (!names.isEmpty()) dialog.setNameFilters(names);
    const auto chosenFilter = [&]() -> const FileFilter* {
        // Name filters were added in the same order as filters, so a name's index is also an index
        // into filters; it is -1 when the selected text is not among them.
        const qsizetype index = names.indexOf(dialog.selectedNameFilter());
        return index >= 0 ? &filters[static_cast<size_t>(index)] : nullptr;
    };
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A pattern such as "*.ddb" is no name to start with.
        if (!request.defaultName.empty() && request.defaultName.find_first_of("*?") == std::string::npos)
            dialog.selectFile(qText(request.defaultName));
        const auto followFilter = [&] {
            const FileFilter* filter = chosenFilter();
            dialog.setDefaultSuffix(filter ? qText(impliedExtension(*filter)) : QString());
        };
        // Applied once for the filter selected at the start, and again each time the user picks
        // another.
        followFilter();
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    }
    // A cancelled dialog gives an empty list, which the callers turn into nullopt or an empty
    // vector.
    if (dialog.exec() != QDialog::Accepted) return {};
    QStringList paths = dialog.selectedFiles();
    // Platform dialogs may ignore the default suffix.
    if (save && !paths.isEmpty())
        if (const FileFilter* filter = chosenFilter())
            paths.front() = qText(withImpliedExtension(paths.front().toStdString(), *filter));
    return paths;
}

}  // namespace

void QtPrompts::message(Icon icon, std::string_view text, std::string_view title) {
    runBox(icon, text, title, QMessageBox::Ok);
}

Answer QtPrompts::ask(Buttons buttons, Icon icon, std::string_view text, std::string_view title) {
    // YesNo offers only Yes and No; any other Buttons value adds Cancel.
    const auto allowed = buttons == Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                   : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    switch (runBox(icon, text, title, allowed)) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        // Any other result, such as closing the box, counts as No for a Yes/No question and as
        // Cancel otherwise.
        default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

std::optional<std::string> QtPrompts::chooseOpenFile(const FileRequest& request) {
    const QStringList paths = runFileDialog(request, QFileDialog::ExistingFile);
    // ExistingFile allows a single file, so only the first path is used.
    return paths.isEmpty() ? std::nullopt : chosen(paths.front());
}

std::vector<std::string> QtPrompts::chooseOpenFiles(const FileRequest& request) {
    std::vector<std::string> paths;
    for (const QString& path : runFileDialog(request, QFileDialog::ExistingFiles)) paths.push_back(path.toStdString());
    return paths;
}

std::optional<std::string> QtPrompts::chooseSaveFile(const FileRequest& request) {
    const QStringList paths = runFileDialog(request, QFileDialog::AnyFile);
    return paths.isEmpty() ? std::nullopt : chosen(paths.front());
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
    // The dialog's choice is returned however the dialog closed; exec's result is not checked.
    dialog.exec();
    return dialog.choice();
}

}  // namespace arkelon
