/*
 * Declares the Saved Searches dialog and its runner. The accessors expose the widgets and the
 * loaded search. The dialog keeps a reference to the list, which must outlive it.
 */
#pragma once
// Saved Searches; SavedSearchList holds its rules.
#include <QDialog>
#include <optional>

#include "app/saved_searches_list.h"

class QTreeWidget;

namespace arkelon {

class BitmapButton;

class SavedSearchesDialog final : public QDialog {
public:
    SavedSearchesDialog(SavedSearchList& list, QWidget* parent = nullptr);

    QTreeWidget* listView() const { return view_; }
    BitmapButton* loadButton() const { return load_; }
    BitmapButton* removeButton() const { return remove_; }
    BitmapButton* cancelButton() const { return cancel_; }
    const std::optional<SavedSearch>& chosen() const { return chosen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void showList();
    void onLoad();

    SavedSearchList& list_;
    QTreeWidget* view_ = nullptr;
    BitmapButton* load_ = nullptr;
    BitmapButton* remove_ = nullptr;
    BitmapButton* cancel_ = nullptr;
    // Set by onLoad and returned by runSavedSearchesDialog after an Accepted exec.
    std::optional<SavedSearch> chosen_;
    // True while showList rebuilds, to mute the selection handler.
    bool showing_ = false;
};

std::optional<SavedSearch> runSavedSearchesDialog(SavedSearchList& list, QWidget* parent);

}  // namespace arkelon
