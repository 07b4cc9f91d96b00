/*
 * Shows one HelpContent in a dialog with a topic drop-down above a text browser. Choosing an entry
 * writes that page's HTML to one fixed file under the Temp folder and loads it into the browser.
 * Link clicks are routed through follow(), which lets through only allowed targets and treats the
 * print target as a print command. The child widgets are placed by hand at the client size below,
 * and ResizeLayout scales them on each resize.
 */
#include "gui/help_window.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTextBrowser>
#include <QUrl>
#include <string_view>
#include <utility>

#include "app/help_page.h"
#include "core/settings/program_folders.h"
#include "gui/qt_look.h"

namespace arkelon {

namespace {

// The design-time client area; every child position and size below is computed from these values.
constexpr int kClientWidth = 777;
constexpr int kClientHeight = 477;
constexpr int kMargin = 8;
constexpr int kListHeight = 26;

}  // namespace

HelpWindow::HelpWindow(const ProgramFolders& folders, HelpContent content, QWidget* parent)
    : QDialog(parent),
      content_(std::move(content)),
      pagePath_(helpPagePath(folders.temp())),
      topics_(new QComboBox(this)),
      browser_(new QTextBrowser(this)),
      printer_(QPrinter::HighResolution) {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowSizeLimits(this, kClientWidth, kClientHeight);

    topics_->setObjectName("topics");
    topics_->setFont(boldArial16());
    // With these values, the list sits at (8, 8) and is 777 − 16 = 761 wide and 26 high.
    topics_->setGeometry(kMargin, kMargin, kClientWidth - 2 * kMargin, kListHeight);
    for (const std::string& entry : content_.entries()) topics_->addItem(qText(entry));
    browser_->setObjectName("page");
    // The browser starts at y = 16 + 26 = 42 and is 477 − 24 − 26 = 427 high, leaving an 8-pixel
    // margin on each side.
    browser_->setGeometry(kMargin, 2 * kMargin + kListHeight, kClientWidth - 2 * kMargin,
                          kClientHeight - 3 * kMargin - kListHeight);
    // The page forbids its own context menu and decides which links may be followed.
    browser_->setContextMenuPolicy(Qt::NoContextMenu);
    // With automatic link opening off, a click only emits anchorClicked, so every link goes
    // through follow().
    browser_->setOpenLinks(false);

    // ResizeLayout records the window here, after the children have their design geometry, and
    // apply() in resizeEvent uses it.
    layout_.record(this);
    // A drop-down list keeps its height; its list, not its face, is what grows on Windows.
    layout_.setAnchors(topics_, Anchor::Proportional, Anchor::MoveKeepSize);
    layout_.setAnchors(browser_, Anchor::Proportional, Anchor::ScaledNearKeepGap);

    const int first = content_.firstEntry();
    // An out-of-range first entry leaves no item selected (-1), but showEntry still shows that
    // entry's page.
    topics_->setCurrentIndex(first >= 0 && first < topics_->count() ? first : -1);
    showEntry(content_.firstEntry());
    setWindowTitle(qText(content_.caption()));

    // The signal is connected only after the initial selection, so setting the index above does
    // not show the page twice.
    connect(topics_, &QComboBox::currentIndexChanged, this, &HelpWindow::showEntry);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The base class handles the resize first; apply() then moves the children for the new size.
    layout_.apply();
}

void HelpWindow::showEntry(int entry) {
    const HelpPage page = content_.page(entry);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A page that cannot be written leaves the old one, or none; nothing is reported.
    writeHelpPage(pagePath_, page.html);
    QApplication::restoreOverrideCursor();

    // A page that does not scroll has both scroll bars hidden.
    const Qt::ScrollBarPolicy policy = page.scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    browser_->setVerticalScrollBarPolicy(policy);
    browser_->setHorizontalScrollBarPolicy(policy);
    const QUrl url = QUrl::fromLocalFile(qText(pagePath_));
    // Every entry is written to the same path, so once it is loaded the URL matches and reload()
    // is needed to read the rewritten file.
    if (browser_->source() == url)
        browser_->reload();
    else
        browser_->setSource(url);
}

void HelpWindow::follow(const QUrl& target) {
    const std::string text = target.toString().toStdString();
    // A link that is not allowed is ignored without any message.
    if (!isAllowedNavigation(text)) return;
    if (text == kPrintTarget)
        printPage();
    else
        browser_->setSource(browser_->source().resolved(target));
}

void HelpWindow::printPage() {
    // printer_ lives as long as the window, so settings chosen in one print dialog carry over to
    // the next print.
    QPrintDialog dialog(&printer_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    browser_->document()->print(&printer_);
}

void showHelp(const ProgramFolders& folders, int topic, QWidget* parent) {
    // The help content receives the loaded library versions; the window runs modally and is
    // destroyed on return.
    HelpWindow window(folders, HelpContent::help(topic, loadedLibraryVersions()), parent);
    window.exec();
}

void showLog(const ProgramFolders& folders, const std::string& caption, const std::vector<std::string>& lines,
             QWidget* parent) {
    HelpWindow window(folders, HelpContent::log(caption, lines), parent);
    window.exec();
}

}  // namespace arkelon
