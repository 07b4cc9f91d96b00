/*
 * Tests the help window, which writes each page as an HTML file in the program's temp folder and
 * shows it in a QTextBrowser below a topic list. The tests read the written file back and compare
 * it with the browser's plain text. They also check, per topic, the scroll bar and context menu
 * policies, as well as log mode, which links are followed, printing to PDF, the modal entry
 * points, a missing temp folder and resizing. onNextModal inspects a modal window from a
 * zero-delay timer, because the call that opens the window does not return until it closes.
 */
#include "gui/help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <sqlite3.h>

#include "app/help_page.h"
#include "app/help_topics.h"
#include "app/startup.h"
#include "core/settings/program_folders.h"
#include "gui/qt_result_log.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace arkelon {
namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::ensureQApplication(); }
    // The temp folder must exist before a window writes its page into it.
    HelpWindowTest() { ensureFolder(folders.temp()); }

    // Reads the page file straight from disk rather than through the window.
    std::string page() const { return dir.read("Arkelon/Temp/help.htm"); }
    static QString shown(const HelpWindow& window) { return window.browser()->toPlainText(); }
    QUrl pageUrl() const { return QUrl::fromLocalFile(QString::fromStdString(folders.temp() + "help.htm")); }

    // Runs `inspect` on the next modal window once it is up.
    template <typename Window>
    static void onNextModal(std::function<void(Window*)> inspect) {
        // The timer fires only once an event loop runs, which is the modal loop the caller starts
        // next. A failed ASSERT inside ends only this lambda.
        QTimer::singleShot(0, [inspect] {
            auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            inspect(window);
        });
    }

    test::TempDir dir;
    ProgramFolders folders{dir.file("Arkelon/Arkelon")};
};

TEST_F(HelpWindowTest, OpensAtTopicAndWritesItsPage) {
    HelpWindow window(folders, HelpContent::help(13, loadedLibraryVersions()));
    window.show();
    EXPECT_EQ(window.windowTitle(), "Arkelon Help");
    QComboBox* topics = window.topicList();
    // The list holds 23 topics, and the constructor's 13 selects the fourteenth.
    ASSERT_EQ(topics->count(), 23);
    EXPECT_EQ(topics->itemText(0), "How To Use Arkelon In Your Toolbox");
    EXPECT_EQ(topics->currentIndex(), 13);
    EXPECT_EQ(topics->font().pixelSize(), 16);
    EXPECT_TRUE(topics->font().bold());

    // The whole file is compared, so any change to the page template shows up here.
    EXPECT_EQ(page(),
              "<html><head><title>2007</title></head>"
              "<body bgcolor=\"white\" text=\"white\" link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
              "oncontextmenu=\"return false\">"
              "<table border=\"0\" bordercolor=\"black\" cellpadding=\"3\" cellspacing=\"2\">"
              "<tr><td><font color=\"black\" size=\"2\" face=\"Arial\"><b>"
              "Click a column header to sort the list by that column; click it again to reverse the order."
              "<br><br>Default sort order is: name, revision DESC."
              "</b></font></td></tr></table><p>"
              "<A HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" face=\"Arial\"><b>Print</b>"
              "</font></A></body></html>");
    EXPECT_EQ(window.browser()->source(), pageUrl());
    EXPECT_TRUE(shown(window).contains("Default sort order is: name, revision DESC."));
    EXPECT_EQ(window.browser()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(window.browser()->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(HelpWindowTest, ChoosingTopicsRewritesPageAndOnlyLongTopicsScroll) {
    HelpWindow window(folders, HelpContent::help(0, loadedLibraryVersions()));
    window.show();
    const struct {
        int topic;
        const char* text;
        Qt::ScrollBarPolicy scroll;
    } steps[] = {
        {15, "up to 5000 items each", Qt::ScrollBarAsNeeded},
        {17, "Add From Another Vault or Zip or Rar Archive", Qt::ScrollBarAlwaysOff},
        {16, "File sizes of 2GB and larger are not supported", Qt::ScrollBarAsNeeded},
        {20, "Linux on a 64-bit PC, with an X11 or Wayland desktop.", Qt::ScrollBarAlwaysOff},
    };
    // Long topics get a scroll bar as needed, while short ones keep it off.
    for (const auto& step : steps) {
        window.topicList()->setCurrentIndex(step.topic);
        EXPECT_NE(page().find(step.text), std::string::npos) << step.topic;
        EXPECT_TRUE(shown(window).contains(step.text)) << step.topic;
        EXPECT_EQ(window.browser()->verticalScrollBarPolicy(), step.scroll) << step.topic;
    }
}

TEST_F(HelpWindowTest, OpeningAgainRewritesPageAndShowsLoadedSqliteVersion) {
    { HelpWindow first(folders, HelpContent::help(3, loadedLibraryVersions())); }
    // Building the window alone writes the page; this first window is never shown.
    EXPECT_NE(page().find("never touched"), std::string::npos);

    HelpWindow second(folders, HelpContent::help(21, loadedLibraryVersions()));
    second.show();
    // A new window rewrites the file, so the earlier topic's text is gone.
    EXPECT_EQ(page().find("never touched"), std::string::npos);
    const LibraryVersions loaded = loadedLibraryVersions();
    // The versions come from the libraries loaded at run time, so the expected line is built from
    // them.
    const std::string line = "AppSeries: 2008.X.4 AppVersion: 10.4.1 VaultVersion: 6.0.0 SQLite: " + loaded.sqlite +
                             " RarVersion: " + std::to_string(loaded.rar) + "<br>";
    EXPECT_NE(page().find(line), std::string::npos);
    // The shown text is also checked against sqlite3_libversion() itself.
    const QString sqlite = QString("SQLite: ") + sqlite3_libversion() + " RarVersion: ";
    EXPECT_TRUE(shown(second).contains(sqlite)) << shown(second).toStdString();
}

TEST_F(HelpWindowTest, TopicOutsideTheListShowsThePlaceholder) {
    // 40 is past the 23 topics, so no topic is selected and only the placeholder shows.
    HelpWindow window(folders, HelpContent::help(40, loadedLibraryVersions()));
    window.show();
    EXPECT_EQ(window.topicList()->currentIndex(), -1);
    EXPECT_EQ(shown(window).trimmed(), "Help Wizard");
}

TEST_F(HelpWindowTest, LogModeShowsEveryLineAsTextAndScrolls) {
    std::vector<std::string> lines;
    for (int i = 0; i < 498; ++i) lines.push_back("Synchronized /home/ann/file" + std::to_string(i) + ".txt");
    // Markup, an ampersand, quotes and non-ASCII UTF-8 bytes in a log line must show literally,
    // not as HTML.
    lines.push_back("Failed Z\xC3\xBCrich <1> & \"2\".txt");
    lines.push_back("Failed <b>bold</b>");

    HelpWindow window(folders, HelpContent::log("Arkelon Synchronize Log", lines));
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), "Arkelon Synchronize Log");
    ASSERT_EQ(window.topicList()->count(), 1);
    EXPECT_EQ(window.topicList()->itemText(0), "Full Log");

    const QStringList text = shown(window).split('\n');
    EXPECT_TRUE(text.contains("Synchronized /home/ann/file0.txt"));
    EXPECT_TRUE(text.contains("Synchronized /home/ann/file497.txt"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Failed Z\xC3\xBCrich <1> & \"2\".txt")));
    EXPECT_TRUE(text.contains("Failed <b>bold</b>"));
    EXPECT_EQ(window.browser()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // 500 lines overflow the view, so the scroll bar gets a range.
    EXPECT_GT(window.browser()->verticalScrollBar()->maximum(), 0);
}

TEST_F(HelpWindowTest, FollowsOnlyLocalPagesAndVetoesEverythingElse) {
    dir.write("Arkelon/Temp/other.htm", "<html><body><font color=\"black\">Other page</font></body></html>");
    HelpWindow window(folders, HelpContent::help(0, loadedLibraryVersions()));
    window.show();

    for (const char* target : {"http://example.com/", "file:///etc/passwd", "mailto:ann@example.com",
                               "javascript:alert(1)"}) {
        // Emitting anchorClicked directly exercises the handler without clicking a laid-out link.
        // Each non-local target leaves the page as it was.
        emit window.browser()->anchorClicked(QUrl(target));
        EXPECT_EQ(window.browser()->source(), pageUrl()) << target;
        EXPECT_TRUE(shown(window).contains("a whole hard drive in one vault")) << target;
    }

    // A relative link resolves inside the temp folder and is followed.
    emit window.browser()->anchorClicked(QUrl("other.htm"));
    EXPECT_EQ(window.browser()->source().toLocalFile().toStdString(), folders.temp() + "other.htm");
    EXPECT_EQ(shown(window).trimmed(), "Other page");

    // Choosing a topic returns the browser to help.htm.
    window.topicList()->setCurrentIndex(3);
    EXPECT_EQ(window.browser()->source(), pageUrl());
    EXPECT_TRUE(shown(window).contains("never touched"));
}

class HelpPrintTest : public HelpWindowTest {
protected:
    // Clicks the page's Print link with the mouse and answers the print dialog.
    bool clickPrint(HelpWindow& window, bool accept) {
        // Printing goes to a PDF file, so nothing reaches a real printer.
        window.printer().setOutputFormat(QPrinter::PdfFormat);
        window.printer().setOutputFileName(QString::fromStdString(pdf));
        bool asked = false;
        // The handler is queued before the click because the print dialog is modal and holds up
        // the click's return.
        onNextModal<QPrintDialog>([&asked, accept](QPrintDialog* dialog) {
            asked = true;
            accept ? dialog->accept() : dialog->reject();
        });
        QTextBrowser* browser = window.browser();
        // Searches backward from the end for the whole, case-sensitive word Print.
        const QTextCursor link = browser->document()->find(
            "Print", browser->document()->characterCount(),
            QTextDocument::FindBackward | QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
        EXPECT_FALSE(link.isNull());
        QTextCursor inside(browser->document());
        // Two characters into the link, so the click lands inside the word rather than on its
        // edge.
        inside.setPosition(link.selectionStart() + 2);
        const QPoint point = browser->cursorRect(inside).center();
        // The click goes to the viewport, which is where a text browser receives mouse events.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
        return asked;
    }

    std::string pdf = dir.file("out.pdf");
};

TEST_F(HelpPrintTest, PrintLinkPrintsThePage) {
    HelpWindow window(folders, HelpContent::help(17, loadedLibraryVersions()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(clickPrint(window, true));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // More than 1000 bytes and the PDF header show that a real document was written.
    EXPECT_GT(std::filesystem::file_size(pdf), 1000U);
    EXPECT_EQ(dir.read("out.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(window.browser()->source(), pageUrl());
}

TEST_F(HelpPrintTest, CancelledPrintDialogPrintsNothing) {
    HelpWindow window(folders, HelpContent::log("Arkelon Import Log", {"Failed a.zip"}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(clickPrint(window, false));
    // Rejecting the dialog leaves no PDF file behind.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(HelpWindowTest, EntryPointsShowModalWindows) {
    QString caption;
    int topic = -2;
    QStringList entries;
    onNextModal<HelpWindow>([&](HelpWindow* window) {
        caption = window->windowTitle();
        topic = window->topicList()->currentIndex();
        window->reject();
    });
    // showHelp blocks in its modal loop; the queued inspection records the caption and topic, then
    // rejects so the call returns.
    showHelp(folders, kDisplayHelpTopic);
    EXPECT_EQ(caption, "Arkelon Help");
    EXPECT_EQ(topic, 17);

    onNextModal<HelpWindow>([&](HelpWindow* window) {
        caption = window->windowTitle();
        entries.clear();
        for (int i = 0; i < window->topicList()->count(); ++i) entries << window->topicList()->itemText(i);
        window->reject();
    });
    QtResultLog log(folders);
    log.show("Arkelon Synchronize Log", {"Failed a.txt"});
    EXPECT_EQ(caption, "Arkelon Synchronize Log");
    EXPECT_EQ(entries, QStringList{"Full Log"});
    // The log entry point writes its lines into the same help page file.
    EXPECT_NE(page().find("Failed a.txt<br>"), std::string::npos);
}

TEST_F(HelpWindowTest, MissingTempFolderLeavesAnEmptyPageQuietly) {
    // A root whose temp folder was never made: no page is written and the window shows nothing.
    const ProgramFolders elsewhere(dir.file("none/Arkelon"));
    HelpWindow window(elsewhere, HelpContent::help(0, loadedLibraryVersions()));
    window.show();
    EXPECT_FALSE(std::filesystem::exists(elsewhere.temp() + "help.htm"));
    EXPECT_TRUE(shown(window).isEmpty());
}

TEST_F(HelpWindowTest, ResizingStretchesPageAndKeepsListHeight) {
    HelpWindow window(folders, HelpContent::help(0, loadedLibraryVersions()));
    window.show();
    const QRect list = window.topicList()->geometry();
    const QRect browser = window.browser()->geometry();
    // The window needs room to grow in both directions, or the checks below would prove nothing.
    ASSERT_GT(window.maximumHeight(), window.height());
    ASSERT_GT(window.maximumWidth(), window.width());
    window.resize(window.maximumSize());
    EXPECT_EQ(window.topicList()->height(), list.height());
    EXPECT_GT(window.topicList()->width(), list.width());
    // The gap under the browser stays the same as the window grows, so the browser takes all the
    // extra height and the list none.
    EXPECT_EQ(window.height() - window.browser()->geometry().bottom(), window.minimumHeight() - browser.bottom());
    EXPECT_GT(window.browser()->width(), browser.width());
}

}  // namespace
}  // namespace arkelon
