#pragma once
// The help window: a topic list over the written help page, or a bulk command's result log.
#include <QDialog>
#include <QPrinter>
#include <string>
#include <vector>

#include "app/help_content.h"
#include "gui/resize_layout.h"

class QComboBox;
class QTextBrowser;
class QUrl;

namespace arkelon {

class ProgramFolders;

class HelpWindow final : public QDialog {
public:
    HelpWindow(const ProgramFolders& folders, HelpContent content, QWidget* parent = nullptr);

    // Test access.
    QComboBox* topicList() const { return topics_; }
    QTextBrowser* browser() const { return browser_; }
    QPrinter& printer() { return printer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showEntry(int entry);
    void follow(const QUrl& target);
    void printPage();

    HelpContent content_;
    std::string pagePath_;
    QComboBox* topics_;
    QTextBrowser* browser_;
    QPrinter printer_;
    ResizeLayout layout_;
};

// Help mode at a topic, modal; help.htm goes to the Temp folder.
void showHelp(const ProgramFolders& folders, int topic, QWidget* parent = nullptr);

// Log mode with the caller's caption and lines, modal.
void showLog(const ProgramFolders& folders, const std::string& caption, const std::vector<std::string>& lines,
             QWidget* parent = nullptr);

}  // namespace arkelon
