#pragma once
// The program's own help window, standing in for the platform's HTML Help viewer:
// a contents and an index pane built from the help file's sitemaps, the topic in a
// QTextBrowser whose links, images and style sheets come from inside the CHM file,
// and back, forward and home. It has no owner window, so the main window stays
// usable while it is open; it does not keep the program running on its own.
//
// Whatever goes wrong (a missing, unreadable or damaged file, a topic that is not
// there) shows as a page of the window saying so; nothing is thrown.

#include <QMainWindow>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrelon {

class ChmBrowser;
class ChmFile;

class ChmViewerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ChmViewerWindow(QWidget* parent = nullptr);
    ~ChmViewerWindow() override;

    // Opens chmPath (or keeps it, when it is the file already open) and shows what
    // the request asks for. windowName: a window type of the file, or empty for its
    // default. topic: a path inside the file, or empty. command and data as for
    // HTML Help: 15 shows the topic of context number data, anything else the home
    // topic.
    void showHelp(const QString& chmPath, const QString& windowName, const QString& topic, int command, qint32 data);

    // The name inside the file of the topic on show ("/start.html"); empty while
    // a message page shows.
    QString currentTopic() const;
    // The text of the message page on show; empty while a topic shows.
    QString problem() const { return m_problem; }

    // The line at the top of the topic on show that says what was left out of it;
    // empty when nothing was.
    QString notice() const;
    // Images decoded since the file was opened: one per image object shown.
    std::size_t imagesDecoded() const;

    QTextBrowser* browser() const;
    // The contents, built first (with the panes) if they wait for the first page to
    // paint.
    QTreeWidget* contentsTree()
    {
        fillPendingContents();
        return m_contents;
    }
    // The index, built first (with the panes) if it waits for its tab.
    QListWidget* indexList()
    {
        fillPendingIndex();
        return m_index;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createPanes();
    // The navigation pane's tabs, the contents and the index, made once the first
    // page has painted, which does not need them (or when they are asked for).
    void createNavigation();
    bool openFile(const QString& chmPath);
    void fillContents(const std::string& path);
    void fillIndex(const std::string& path);
    // The index is built when its tab is first shown: most visits never show it.
    void fillPendingIndex();
    // The contents are built once the first page has painted, which does not need
    // them, with the panes.
    void fillPendingContents();
    // The toolbar's icons, likewise after the first page.
    void setToolBarIcons();
    void showTopic(const std::string& stored, const std::string& fragment);
    void showUrl(const QUrl& url);
    void showProblem(const QString& headline, const QString& detail);
    void followLink(const QUrl& url);
    void selectInContents(const QUrl& url);
    void goHome();
    void findInIndex(const QString& text);
    // What a screen reader is told of the topic: its title as the name, and the link
    // the keyboard is on as the description.
    void nameTopic();
    void describeLink();

    QUrl urlOf(const std::string& stored, const std::string& fragment) const;
    // The URL of a topic named as sitemaps and links name it, "dir/topic.html#part";
    // nothing when the file has no such topic.
    std::optional<QUrl> topicUrl(const std::string& path) const;

    std::unique_ptr<ChmFile> m_file;
    QString m_path;  // absolute path of the file in m_file
    QString m_contentsPath;
    QString m_indexPath;
    std::optional<std::string> m_pendingIndex;     // the index's sitemap, until its tab shows
    std::optional<std::string> m_pendingContents;  // the contents' sitemap, until a page has painted
    bool m_pagePainted = false;
    std::string m_home;  // stored name of the home topic
    QString m_problem;
    int m_generation = 0;  // makes each opened file's URLs its own in the resource cache

    ChmBrowser* m_browser = nullptr;
    QWidget* m_navigation = nullptr;    // holds the tabs' place
    bool m_topicFocusedByUser = false;  // not only as the window's first focus
    QTabWidget* m_tabs = nullptr;       // null, and the panes below, until createNavigation
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    QListWidget* m_index = nullptr;
    QSplitter* m_splitter = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_homeAction = nullptr;
};

}  // namespace kestrelon
