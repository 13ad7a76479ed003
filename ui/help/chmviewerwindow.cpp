/*
 * Shows the topics of one open CHM file in a text browser beside a contents tree and a keyword
 * index. A request enters through showHelp, which opens the file, resolves the start topic, fills
 * both panes and then shows the topic. Clicks in the panes, links into the file and Home all end
 * in showUrl, which sets the browser's source; the browser then asks ChmBrowser::loadResource for
 * the bytes, read from the same ChmFile. The browser's sourceChanged signal leads back to the
 * tree, so the selection also follows Back and Forward.
 */
#include "chmviewerwindow.h"

#include "about.h"
#include "chmfile.h"

#include <QAction>
#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringDecoder>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QVariant>

#include <vector>

namespace kestrelon {

namespace {

constexpr char kScheme[] = "chm";
constexpr int kTopicRole = Qt::UserRole;  // the entry's URL, or nothing

// Names and captions are bytes as the author's tools stored them: UTF-8 as a rule,
// else an 8-bit code page, shown as Latin-1 rather than dropped.
QString FromChmText(const std::string& bytes)
{
    const QByteArray data = QByteArray::fromStdString(bytes);
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input. A lone byte E9 thus fails as UTF-8 and becomes é through Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    // The decoding runs when its result is turned into a QString, so the error state can only be
    // asked for after that.
    if (utf8.hasError())
        text = QString::fromLatin1(data);
    return text;
}

// detail may hold line breaks.
QString MessagePage(const QString& headline, const QString& detail)
{
    // Escaping comes before the line breaks are put in; the other way round the <br> tags would be
    // shown as text.
    QString html = detail.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // Both texts go into one arg() call, so a %2 inside the headline is not taken for a place to
    // fill.
    return QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>").arg(headline.toHtmlEscaped(), html);
}

}  // namespace

// Serves every resource a topic asks for from the open CHM file, and nothing from
// anywhere else: a help file must not reach the local disk or the network.
class ChmBrowser : public QTextBrowser {
public:
    explicit ChmBrowser(QWidget* parent) : QTextBrowser(parent) {}

    void setFile(ChmFile* file) { m_file = file; }

    QVariant loadResource(int type, const QUrl& url) override
    {
        // The base class's loadResource is not called, as it would look for the resource among
        // local files.
        if (url.scheme() != QLatin1String(kScheme))
            return {};
        // Only the path is looked up; the host just tells one opened file from another.
        const std::string path = url.path().toStdString();
        std::optional<std::string> bytes;
        if (m_file)
            bytes = m_file->read(path);
        if (bytes)
            return QByteArray::fromStdString(*bytes);
        // Only a page is replaced by a message; a missing image or style sheet stays empty.
        if (type == QTextDocument::HtmlResource)
            return MessagePage(QStringLiteral("This topic is not in the help file."), url.path());
        return {};
    }

private:
    // Not owned: the window holds the file and must reset this pointer before it lets the file go.
    ChmFile* m_file = nullptr;
};

ChmViewerWindow::ChmViewerWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(FromChmText(ToUtf8(ThisApplication().title)) + tr(" Help"));
    // The panes come first, since the actions connect to m_browser.
    createPanes();
    createActions();
    resize(800, 600);
}

ChmViewerWindow::~ChmViewerWindow() = default;

QTextBrowser* ChmViewerWindow::browser() const { return m_browser; }

void ChmViewerWindow::createPanes()
{
    m_browser = new ChmBrowser(this);
    // The browser must not follow links by itself; it still emits anchorClicked, and followLink
    // decides.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &ChmViewerWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &ChmViewerWindow::selectInContents);

    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    // An entry without a topic has no URL stored, which gives an invalid QUrl that showUrl
    // ignores.
    auto open = [this](QTreeWidgetItem* item) { showUrl(item->data(0, kTopicRole).toUrl()); };
    connect(m_contents, &QTreeWidget::itemClicked, this, open);
    connect(m_contents, &QTreeWidget::itemActivated, this, open);

    auto* indexPane = new QWidget;
    m_indexFilter = new QLineEdit;
    m_indexFilter->setPlaceholderText(tr("Type a keyword"));
    m_index = new QListWidget;
    auto* indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(m_index);
    connect(m_indexFilter, &QLineEdit::textEdited, this, &ChmViewerWindow::findInIndex);
    auto openIndexItem = [this](QListWidgetItem* item) { showUrl(item->data(kTopicRole).toUrl()); };
    connect(m_index, &QListWidget::itemActivated, this, openIndexItem);
    connect(m_index, &QListWidget::itemClicked, this, openIndexItem);
    // Enter opens the row findInIndex made current; when nothing matched, that is the row current
    // before.
    connect(m_indexFilter, &QLineEdit::returnPressed, this, [this, openIndexItem] {
        if (QListWidgetItem* item = m_index->currentItem())
            openIndexItem(item);
    });

    m_tabs = new QTabWidget;
    m_tabs->addTab(m_contents, tr("Contents"));
    m_tabs->addTab(indexPane, tr("Index"));

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(m_tabs);
    m_splitter->addWidget(m_browser);
    // Only the browser stretches, so the navigation pane keeps its width when the window grows.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({220, 580});
    setCentralWidget(m_splitter);
}

void ChmViewerWindow::createActions()
{
    QToolBar* toolBar = addToolBar(tr("Navigation"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_back = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"), m_browser,
                                &QTextBrowser::backward);
    m_forward = toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"), m_browser,
                                   &QTextBrowser::forward);
    m_homeAction = toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("Home"), this,
                                      &ChmViewerWindow::goHome);
    m_back->setShortcut(QKeySequence::Back);
    m_forward->setShortcut(QKeySequence::Forward);
    // The browser signals changes only, so the buttons have to start out matching its empty
    // history.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    m_homeAction->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
}

void ChmViewerWindow::showHelp(const QString& chmPath, const QString& windowName, const QString& topic,
                               int command, qint32 data)
{
    // openFile has already put its message in the browser.
    if (!openFile(chmPath))
        return;
    const ChmStart start =
        ResolveStart(*m_file, windowName.toStdString(), topic.toStdString(), command, data);

    const QString caption = FromChmText(start.caption);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // The panes are filled before the topic is shown, because selectInContents searches the tree
    // as soon as the source changes.
    fillContents(start.contents);
    fillIndex(start.index);
    m_home = start.home;
    m_homeAction->setEnabled(!m_home.empty());

    if (!start.problem.empty())
        showProblem(tr("The help topic could not be found."), FromChmText(start.problem));
    else
        showTopic(start.topic, start.fragment);
}

bool ChmViewerWindow::openFile(const QString& chmPath)
{
    const QString absolute = QFileInfo(chmPath).absoluteFilePath();
    // A file already open is kept with its history and panes. After a failed open m_file is null,
    // so the same path is tried again.
    if (m_file && absolute == m_path)
        return true;

    // The browser drops its pointer before the file is destroyed.
    m_browser->setFile(nullptr);
    m_file.reset();
    m_path.clear();
    // The next file may use the same sitemap paths, so these keys must not outlive the file they
    // belong to.
    m_contentsPath.clear();
    m_indexPath.clear();
    m_contents->clear();
    m_index->clear();
    m_home.clear();
    m_homeAction->setEnabled(false);
    m_browser->clearHistory();
    // The number becomes the URL's host, so /a.htm in file2 and /a.htm in file3 are different
    // sources, and the browser does not take the new page for the one it already holds.
    ++m_generation;

    ChmFile::Opened opened = ChmFile::open(QFileInfo(chmPath).filesystemAbsoluteFilePath());
    if (!opened.file) {
        showProblem(tr("The help file could not be opened."),
                    QDir::toNativeSeparators(absolute) + QLatin1Char('\n')
                        + QString::fromLatin1(ChmErrorText(opened.error)));
        return false;
    }
    m_file = std::move(opened.file);
    m_path = absolute;
    m_browser->setFile(m_file.get());

    if (const std::optional<ChmWindow> window = m_file->window(m_file->system().defaultWindow)) {
        if (window->width > 0 && window->height > 0)
            resize(window->width, window->height);
        // At a width of 900 and a navigation width of 250 the browser gets 650; at a width of 300
        // the remaining 50 is raised to 100.
        if (window->navigationWidth > 0)
            m_splitter->setSizes({window->navigationWidth, std::max(width() - window->navigationWidth, 100)});
    }
    return true;
}

QUrl ChmViewerWindow::urlOf(const std::string& stored, const std::string& fragment) const
{
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setHost(QStringLiteral("file%1").arg(m_generation));
    // DecodedMode takes the stored name literally, so a # or ? in it stays part of the path.
    url.setPath(FromChmText(stored), QUrl::DecodedMode);
    if (!fragment.empty())
        url.setFragment(FromChmText(fragment), QUrl::DecodedMode);
    return url;
}

std::optional<QUrl> ChmViewerWindow::topicUrl(const std::string& path) const
{
    // Needs an open file. The URL is built from the name as found, while the fragment comes from
    // the request: "a.htm#part" gives "part".
    const auto stored = m_file->find(path);
    if (!stored)
        return std::nullopt;
    const auto hash = path.find('#');
    return urlOf(*stored, hash == std::string::npos ? std::string() : path.substr(hash + 1));
}

void ChmViewerWindow::fillContents(const std::string& path)
{
    const QString key = FromChmText(path);
    // The same sitemap keeps its tree, and with it the branches the user has opened.
    if (key == m_contentsPath && m_contents->topLevelItemCount() > 0)
        return;
    m_contentsPath = key;
    m_contents->clear();
    if (path.empty())
        return;
    // Parents by depth; an entry that skips levels hangs under the deepest one open.
    std::vector<QTreeWidgetItem*> parents;
    for (const ChmSitemapEntry& entry : m_file->sitemap(path)) {
        // With depths 0, 1, 3, 1 for A, B, C, D, C finds two parents and hangs under B; for D the
        // list is cut back to A, so D becomes B's sibling.
        parents.resize(std::min(parents.size(), static_cast<std::size_t>(entry.depth)));
        auto* item = parents.empty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.back());
        item->setText(0, FromChmText(entry.name));
        if (!entry.local.empty())
            if (const auto url = topicUrl(entry.local))
                item->setData(0, kTopicRole, *url);
        parents.push_back(item);
    }
    m_contents->expandToDepth(0);
}

void ChmViewerWindow::fillIndex(const std::string& path)
{
    const QString key = FromChmText(path);
    if (key == m_indexPath && m_index->count() > 0)
        return;
    m_indexPath = key;
    m_index->clear();
    if (path.empty())
        return;
    for (const ChmSitemapEntry& entry : m_file->sitemap(path)) {
        auto* item = new QListWidgetItem(FromChmText(entry.name), m_index);
        if (const auto url = topicUrl(entry.local))
            item->setData(kTopicRole, *url);
    }
    // findInIndex takes the first row that fits, which after sorting is the first in order.
    m_index->sortItems();
}

void ChmViewerWindow::showTopic(const std::string& stored, const std::string& fragment)
{
    showUrl(urlOf(stored, fragment));
}

void ChmViewerWindow::showUrl(const QUrl& url)
{
    if (!url.isValid() || !m_file)
        return;
    // Under a message page the browser still holds the topic before it, and would
    // only scroll if asked for that topic again.
    const bool reload = !m_problem.isEmpty()
        && m_browser->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    m_problem.clear();
    // The stated type keeps the browser from guessing it by the file name, and it is what
    // loadResource tests before giving its message page.
    m_browser->setSource(url, QTextDocument::HtmlResource);
    if (reload)
        m_browser->reload();
}

void ChmViewerWindow::showProblem(const QString& headline, const QString& detail)
{
    // The line break keeps this from ever being empty, and a non-empty m_problem is how showUrl
    // and currentTopic know that a message is up.
    m_problem = headline + QLatin1Char('\n') + detail;
    m_browser->setHtml(MessagePage(headline, detail));
}

void ChmViewerWindow::followLink(const QUrl& url)
{
    // The browser resolves relative links against the current topic first, so they arrive with
    // this scheme.
    if (url.scheme() == QLatin1String(kScheme)) {
        showUrl(url);
        return;
    }
    // Links in the "file.chm::/topic.html" form of HTML Help point into this file.
    const QString text = url.toString();
    // For "help.chm::/intro.htm#setup" the lookup gets "/intro.htm#setup"; the file name before
    // the colons is ignored, and an unknown topic leaves the page as it is.
    if (const qsizetype store = text.indexOf(QLatin1String("::")); store >= 0 && m_file) {
        if (const auto topic = topicUrl(text.mid(store + 2).toStdString()))
            showUrl(*topic);
        return;
    }
    // A link of any other scheme, such as file, does nothing.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

void ChmViewerWindow::selectInContents(const QUrl& url)
{
    const QString path = url.path();
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QUrl itemUrl = (*it)->data(0, kTopicRole).toUrl();
        // The fragment is left out, so a jump to a section still selects its page. Of several
        // entries for one page the first wins; with no match the selection stays.
        if (itemUrl.isValid() && itemUrl.path() == path && itemUrl.host() == url.host()) {
            const QSignalBlocker blocker(m_contents);
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}

void ChmViewerWindow::goHome()
{
    if (m_file && !m_home.empty())
        showTopic(m_home, {});
}

void ChmViewerWindow::findInIndex(const QString& text)
{
    // An empty text fits the first row; a text that fits none leaves the current row alone.
    for (int row = 0; row < m_index->count(); ++row)
        if (m_index->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_index->setCurrentRow(row);
            m_index->scrollToItem(m_index->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
}

QString ChmViewerWindow::currentTopic() const
{
    // Under a message the browser's source is still the topic before it, which is not what the
    // user sees.
    if (!m_problem.isEmpty() || !m_file)
        return {};
    return m_browser->source().path();
}

}  // namespace kestrelon
