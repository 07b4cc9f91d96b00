#pragma once
// The one-column path list window; PathList holds its rules.
#include <QDialog>
#include <optional>

#include "app/path_list.h"

class QTreeWidget;

namespace arkelon {

class BitmapButton;

class PathListDialog final : public QDialog {
public:
    PathListDialog(PathList& list, QWidget* parent = nullptr);

    QTreeWidget* listView() const { return view_; }
    BitmapButton* saveButton() const { return save_; }
    BitmapButton* addButton() const { return add_; }
    BitmapButton* removeButton() const { return remove_; }
    BitmapButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the rules' rows and selection.
    void showList();
    void selectionChanged();
    void onSave();

    PathList& list_;
    QTreeWidget* view_ = nullptr;
    BitmapButton* save_ = nullptr;
    BitmapButton* add_ = nullptr;
    BitmapButton* remove_ = nullptr;
    BitmapButton* cancel_ = nullptr;
    bool showing_ = false;
};

// Runs the dialog modally; empty on Cancel.
std::optional<PathListResult> showPathList(const PathListSettings& settings, const PathListServices& services,
                                           QWidget* parent = nullptr);

}  // namespace arkelon
