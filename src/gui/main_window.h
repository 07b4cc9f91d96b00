#pragma once
// The program's one main window: the item list of the open vault and every command's button
// and key. Its state lives in MainState; this class renders it and forwards input.
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/main_state.h"
#include "gui/resize_layout.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeView;

namespace arkelon {

class BitmapButton;
class DiscBurner;
class ProgramStarter;
struct FolderLoadContext;
class FileTypeNames;
class ItemListModel;
class MailClient;
class ProgramFolders;
class Prompts;
class QtProgress;
class Speech;
class ItemRemoval;
class ItemRetrieval;
class OpenWithApp;
class QtResultLog;
struct ReportServices;
class SoundSettings;
class SystemInfo;

struct MainWindowServices {
    const ProgramFolders& folders;
    Prompts& prompts;
    Speech& speech;
    SoundSettings& soundSettings;
    const SystemInfo& system;
    const FileTypeNames& fileTypes;
    OpenWithApp& apps;
};

class MainWindow final : public QDialog {
public:
    MainWindow(MainWindowServices services, const std::string& startupVault, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Test access to the window's state and controls.
    MainState& state() { return state_; }
    QTreeView* listView() const { return list_; }
    BitmapButton* button(int id) const;
    QLineEdit* statusLine() const { return status_; }
    QLineEdit* countField() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void layOut();
    // The standard widths for the window's size, widened to the texts of a sample of rows.
    void fitColumns();
    void applyEnablingRules();
    void showCount();
    void showCategories();
    void reloadRows();
    // Makes `row` the one highlighted, current and selected row.
    void highlightRow(int row);
    // The current row when it is selected, else the last selected one; -1 for none.
    int highlightedRow() const;
    void showSelectedStatus();
    bool handleKey(int key);
    bool needsVault(const char* text);
    void speakTip(std::string_view sentence);
    // Runs a command unless the same one is still running.
    void runGuarded(int id, const std::function<void()>& command);
    void buttonClicked(int id);

    std::vector<int> selectedRows() const;
    // After a command changed rows, categories or the count.
    void refreshAll();
    void addFiles();
    void removeItems();
    void editItems();
    void emailItems(const std::vector<std::string>& keys);
    // Open, New and Favorites: they may switch the vault.
    void vaultCommand(int id);
    void iconClicked(int id);
    void restoreAll();
    void shareItems();
    void importItems();
    void categoryChosen(int index);
    void filterClicked(bool checked);
    void sortColumn(int column);
    void selectionChanged();
    void moveSelection(int step);
    void help();
    void advancedOptions();
    // F2 to F11, typed or chosen in Advanced Options.
    void functionKey(int key);
    void compressionFilters();
    void changeLogOptions();
    ReportServices reportServices();
    void exportDetails();
    void exportLog();
    void uploadItem(const std::string& rowKey);
    void toggleEncryption();
    void about();
    // F2 (clipboard) and F3 (scanner).
    void capturePicture(bool scanner);
    // View and Print of the highlighted pictures.
    void picturesCommand(bool print);
    // F7 and dropped paths: folder loads, whose rows show while they run.
    void addFolderToVault();
    void dropPaths(const std::vector<std::string>& paths);
    // The Load button: a search, its result list, then a load like a folder's.
    void searchAndLoad();
    FolderLoadContext folderLoadContext();
    // The Backup button: copy, reopen, then the CD/DVD Backup dialog.
    void backupToDisc();

    MainWindowServices services_;
    MainState state_;
    VaultHooks hooks_;
    std::unique_ptr<QtProgress> progress_;
    std::unique_ptr<ListServices> listServices_;
    std::unique_ptr<QtResultLog> resultLog_;
    std::unique_ptr<ItemRetrieval> retrieval_;
    std::unique_ptr<ItemRemoval> removal_;
    std::unique_ptr<MailClient> mail_;
    std::unique_ptr<DiscBurner> burner_;
    // Virus scanners run on after the command that started them.
    std::unique_ptr<ProgramStarter> starter_;
    std::map<int, BitmapButton*> buttons_;
    std::map<int, bool> busy_;
    std::map<int, QLabel*> icons_;
    QGroupBox* listGroup_ = nullptr;
    QGroupBox* bottomGroup_ = nullptr;
    QTreeView* list_ = nullptr;
    ItemListModel* model_ = nullptr;
    QComboBox* category_ = nullptr;
    QCheckBox* filter_ = nullptr;
    QLineEdit* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLineEdit* path_ = nullptr;
    QLineEdit* count_ = nullptr;
    ResizeLayout layout_;
    bool initialised_ = false;
    bool leftCopiesOffered_ = false;
    bool reloading_ = false;
    // A folder load keeps the window painting and reading keys: nothing else may start meanwhile.
    bool folderLoading_ = false;
};

}  // namespace arkelon
