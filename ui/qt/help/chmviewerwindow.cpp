#include "chmviewerwindow.h"

#include "translate.h"

#include "about.h"
#include "chmfile.h"
#include "topicfilter.h"
#include "utf8.h"

#include "accessibleobjects.h"

#include <QAccessible>
#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFocusEvent>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTextCursor>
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

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrelon {

namespace {

// A text of the catalog as the viewer shows it.
QString Shown(const Text& text)
{
    return QString::fromStdU16String(text);
}

constexpr char kScheme[] = "chm";
constexpr int kTopicRole = Qt::UserRole;  // the entry's URL, or nothing

// Names and captions are bytes as the author's tools stored them: UTF-8 as a rule,
// else an 8-bit code page, shown as Latin-1 rather than dropped.
QString FromChmText(const std::string& bytes)
{
    const QByteArray data = QByteArray::fromStdString(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(data);
    if (utf8.hasError())
        text = QString::fromLatin1(data);
    return text;
}

// detail may hold line breaks. The headline is the page's title too, which names it
// for a screen reader.
QString MessagePage(const QString& headline, const QString& detail)
{
    QString html = detail.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
        .arg(headline.toHtmlEscaped(), html);
}

}  // namespace

// Serves every resource a topic asks for from the open CHM file, and nothing from
// anywhere else: a help file must not reach the local disk or the network. Topics
// pass through the filter first, images through the page's image budget, and each
// image object is decoded once however its references are spelt, and converted
// once for drawing.
class ChmBrowser : public QTextBrowser {
public:
    explicit ChmBrowser(QWidget* parent) : QTextBrowser(parent) {}

    void setFile(ChmFile* file, const QString& host)
    {
        m_file = file;
        m_prefix = std::string(kScheme) + "://" + host.toStdString();
        m_images = std::make_unique<HelpImages>([file](const std::string& stored) {
            return file ? file->read(stored) : std::nullopt;
        });
        m_decoded.clear();
        m_decodes = 0;
        m_notice.clear();
    }

    QString notice() const { return m_notice; }
    std::size_t imagesDecoded() const { return m_decodes; }
    // Told after Tab or Shift+Tab has moved the keyboard onto a link or off one.
    std::function<void()> linkChosen;
    const HelpImages* images() const { return m_images.get(); }

    QVariant loadResource(int type, const QUrl& url) override
    {
        if (url.scheme() != QLatin1String(kScheme))
            return {};
        const std::string path = url.path().toStdString();
        const std::optional<std::string> stored = m_file ? m_file->find(path) : std::nullopt;
        switch (type) {
        case QTextDocument::HtmlResource:
            return topic(stored, url);
        case QTextDocument::ImageResource:
            return stored ? image(*stored) : QVariant();
        default:
            break;
        }
        if (!stored)
            return {};
        const std::optional<std::string> bytes = m_file->read(*stored);
        // A style sheet is text of the page too, and held to the same size.
        if (!bytes || bytes->size() > m_images->budget().topicBytes)
            return {};
        if (type == QTextDocument::StyleSheetResource)
            return QByteArray::fromStdString(StyleSheetForViewer(*bytes));
        return QByteArray::fromStdString(*bytes);
    }

protected:
    bool focusNextPrevChild(bool next) override
    {
        const bool moved = QTextBrowser::focusNextPrevChild(next);
        if (linkChosen)
            linkChosen();
        return moved;
    }

private:
    QVariant topic(const std::optional<std::string>& stored, const QUrl& url)
    {
        m_notice.clear();
        const std::optional<std::string> bytes = stored ? m_file->read(*stored) : std::nullopt;
        if (!bytes)
            return MessagePage(Shown(Tr(u"This topic is not in the help file.")), url.path());
        const ChmFile* file = m_file;
        const FilteredTopic page = FilterTopic(
            *bytes, *stored, [file](std::string_view path) { return file->find(path); }, *m_images, m_prefix);
        m_notice = QString::fromStdString(page.notice);
        // Decoded images of the last page that this one shows too are kept; the rest go.
        std::unordered_map<std::string, QPixmap> kept;
        for (const std::string& name : page.images)
            if (const auto hit = m_decoded.find(name); hit != m_decoded.end())
                kept.emplace(name, hit->second);
        m_decoded = std::move(kept);
        return QByteArray::fromStdString(page.html);
    }

    QVariant image(const std::string& stored)
    {
        if (const auto hit = m_decoded.find(stored); hit != m_decoded.end())
            return hit->second;
        // References the filter did not see (a style's background) meet the same budget.
        if (m_images->admit(stored) != ImageVerdict::Shown)
            return {};
        const std::shared_ptr<const std::string> bytes = m_images->bytes(stored);
        const std::optional<ImageSize> size = m_images->size(stored);
        if (!bytes || !size)
            return {};
        const QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer);
        // Decoded only when the decoder agrees with the size that was admitted.
        if (reader.size() != QSize(static_cast<int>(size->width), static_cast<int>(size->height)))
            return {};
        reader.setAllocationLimit(static_cast<int>((m_images->budget().imagePixels * 4 >> 20) + 1));
        const QImage decoded = reader.read();
        ++m_decodes;
        if (decoded.isNull())
            return {};
        // Served as the pixmap the browser draws: an image it would convert again for
        // every reference, at every layout.
        const QPixmap pixmap = QPixmap::fromImage(decoded);
        m_decoded.emplace(stored, pixmap);
        return pixmap;
    }

    ChmFile* m_file = nullptr;
    std::string m_prefix;
    std::unique_ptr<HelpImages> m_images;
    std::unordered_map<std::string, QPixmap> m_decoded;  // by stored name, images of the page on show
    std::size_t m_decodes = 0;
    QString m_notice;
};

ChmViewerWindow::ChmViewerWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(Shown(Format(Tr(u"{program} Help"), {{u"program", ThisApplication().title}})));
    AdjustAccessibleObjects();
    createPanes();
    createActions();
    resize(800, 600);
}

ChmViewerWindow::~ChmViewerWindow() = default;

QTextBrowser* ChmViewerWindow::browser() const
{
    return m_browser;
}

void ChmViewerWindow::createPanes()
{
    m_browser = new ChmBrowser(this);
    m_browser->setObjectName(QStringLiteral("topic"));
    // A topic is a document to read, not the label Qt makes of a read-only browser.
    m_browser->setProperty(kAccessibleRoleProperty, int(QAccessible::Document));
    m_browser->setOpenLinks(false);
    // A caret the arrows move: how a screen reader reads a topic line by line. Tab
    // still goes from link to link.
    m_browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &ChmViewerWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &ChmViewerWindow::selectInContents);
    // The topic is named by its title, on every page, message pages too.
    connect(m_browser->document(), &QTextDocument::contentsChanged, this, &ChmViewerWindow::nameTopic);
    // Tab onto a link selects it without a signal of the browser's; the caret moved
    // by the arrows or a new page leaves it.
    m_browser->linkChosen = [this] { describeLink(); };
    connect(m_browser, &QTextEdit::cursorPositionChanged, this, &ChmViewerWindow::describeLink);
    m_browser->viewport()->installEventFilter(this);
    m_browser->installEventFilter(this);

    // The navigation pane's place, held at its width until its tabs come after the
    // first page: the page is laid out once, at the width it keeps.
    m_navigation = new QWidget;
    auto* navigationLayout = new QVBoxLayout(m_navigation);
    navigationLayout->setContentsMargins(0, 0, 0, 0);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->addWidget(m_navigation);
    m_splitter->addWidget(m_browser);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({220, 580});
    setCentralWidget(m_splitter);
}

void ChmViewerWindow::createNavigation()
{
    if (m_tabs)
        return;
    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    auto open = [this](QTreeWidgetItem* item) { showUrl(item->data(0, kTopicRole).toUrl()); };
    connect(m_contents, &QTreeWidget::itemClicked, this, open);
    connect(m_contents, &QTreeWidget::itemActivated, this, open);

    auto* indexPane = new QWidget;
    m_indexFilter = new QLineEdit;
    m_indexFilter->setPlaceholderText(Shown(Tr(u"Type a keyword")));
    m_index = new QListWidget;
    auto* indexLayout = new QVBoxLayout(indexPane);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(m_index);
    connect(m_indexFilter, &QLineEdit::textEdited, this, &ChmViewerWindow::findInIndex);
    auto openIndexItem = [this](QListWidgetItem* item) { showUrl(item->data(kTopicRole).toUrl()); };
    connect(m_index, &QListWidget::itemActivated, this, openIndexItem);
    connect(m_index, &QListWidget::itemClicked, this, openIndexItem);
    connect(m_indexFilter, &QLineEdit::returnPressed, this, [this, openIndexItem] {
        if (QListWidgetItem* item = m_index->currentItem())
            openIndexItem(item);
    });

    m_tabs = new QTabWidget;
    m_tabs->addTab(m_contents, Shown(Tr(u"Contents")));
    m_tabs->addTab(indexPane, Shown(Tr(u"Index")));
    // The panes are named by their tabs for a screen reader.
    m_contents->setAccessibleName(m_tabs->tabText(0));
    m_index->setAccessibleName(m_tabs->tabText(1));
    m_indexFilter->setAccessibleName(m_indexFilter->placeholderText());
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, indexPane](int) {
        if (m_tabs->currentWidget() == indexPane)
            fillPendingIndex();
    });
    m_navigation->layout()->addWidget(m_tabs);
    // At once, not when the layout would show it: the window may be given its
    // focus before then.
    m_tabs->show();
    // The window's first focus, which the topic took for want of them, goes to them.
    // (Tab goes round the panes and the topic in the order it did when they were
    // made first.)
    if (focusWidget() == m_browser && !m_topicFocusedByUser)
        m_tabs->setFocus(Qt::ActiveWindowFocusReason);
}

void ChmViewerWindow::createActions()
{
    QToolBar* toolBar = addToolBar(Shown(Tr(u"Navigation")));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The icons come after the first page (setToolBarIcons); a button is as large
    // without its icon as with it, so nothing moves when they do.
    m_back = toolBar->addAction(Shown(Tr(u"Back")), m_browser, &QTextBrowser::backward);
    m_forward = toolBar->addAction(Shown(Tr(u"Forward")), m_browser, &QTextBrowser::forward);
    m_homeAction = toolBar->addAction(Shown(Tr(u"Home")), this, &ChmViewerWindow::goHome);
    m_back->setShortcut(QKeySequence::Back);
    m_forward->setShortcut(QKeySequence::Forward);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    m_homeAction->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    // Escape closes the help, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void ChmViewerWindow::nameTopic()
{
    QString title = m_browser->documentTitle().simplified();
    if (title.isEmpty())
        title = windowTitle();
    if (m_browser->accessibleName() != title)
        SetAccessibleNameTold(*m_browser, title);
}

void ChmViewerWindow::describeLink()
{
    // Tab selects the whole of a link's text; a caret that only passes through one
    // is no link chosen.
    const QTextCursor cursor = m_browser->textCursor();
    QString description;
    if (cursor.hasSelection()) {
        QTextCursor first(m_browser->document());
        first.setPosition(cursor.selectionStart() + 1);
        if (first.charFormat().isAnchor())
            // What a screen reader says of the link the keyboard is on.
            description = Shown(Format(Tr(u"Link: {link}"),
                                       {{u"link", cursor.selectedText().simplified().toStdU16String()}}));
    }
    if (m_browser->accessibleDescription() != description)
        SetAccessibleDescriptionTold(*m_browser, description);
    // The browser tells no one that Tab moved its selection; a reader follows the
    // selection and the caret of the text it is in.
    if (!description.isEmpty()) {
        QAccessibleTextSelectionEvent selected(m_browser, cursor.selectionStart(), cursor.selectionEnd());
        QAccessible::updateAccessibility(&selected);
        QAccessibleTextCursorEvent moved(m_browser, cursor.position());
        QAccessible::updateAccessibility(&moved);
    }
}

void ChmViewerWindow::showHelp(const QString& chmPath, const QString& windowName, const QString& topic, int command,
                               qint32 data)
{
    if (!openFile(chmPath))
        return;
    const ChmStart start = ResolveStart(*m_file, windowName.toStdString(), topic.toStdString(), command, data);

    const QString caption = FromChmText(start.caption);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    m_pendingContents = start.contents;
    if (m_pagePainted)
        fillPendingContents();
    m_pendingIndex = start.index;
    if (m_tabs && m_tabs->currentIndex() != 0)
        fillPendingIndex();
    m_home = start.home;
    m_homeAction->setEnabled(!m_home.empty());

    if (!start.problem.empty())
        showProblem(Shown(Tr(u"The help topic could not be found.")), FromChmText(start.problem));
    else
        showTopic(start.topic, start.fragment);
}

bool ChmViewerWindow::openFile(const QString& chmPath)
{
    const QString absolute = QFileInfo(chmPath).absoluteFilePath();
    if (m_file && absolute == m_path)
        return true;

    m_browser->setFile(nullptr, {});
    m_file.reset();
    m_path.clear();
    m_contentsPath.clear();
    m_indexPath.clear();
    m_pendingIndex.reset();
    m_pendingContents.reset();
    if (m_tabs) {
        m_contents->clear();
        m_index->clear();
    }
    m_home.clear();
    m_homeAction->setEnabled(false);
    m_browser->clearHistory();
    ++m_generation;

    ChmFile::Opened opened = ChmFile::open(QFileInfo(chmPath).filesystemAbsoluteFilePath());
    if (!opened.file) {
        showProblem(Shown(Tr(u"The help file could not be opened.")),
                    QDir::toNativeSeparators(absolute) + QLatin1Char('\n')
                        + QString::fromLatin1(ChmErrorText(opened.error))
                        + (opened.reason.empty() ? QString()
                                                 : QLatin1Char(' ') + QString::fromStdString(opened.reason) + u'.'));
        return false;
    }
    m_file = std::move(opened.file);
    m_path = absolute;
    m_browser->setFile(m_file.get(), QStringLiteral("file%1").arg(m_generation));

    if (const std::optional<ChmWindow> window = m_file->window(m_file->system().defaultWindow)) {
        if (window->width > 0 && window->height > 0)
            resize(window->width, window->height);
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
    url.setPath(FromChmText(stored), QUrl::DecodedMode);
    if (!fragment.empty())
        url.setFragment(FromChmText(fragment), QUrl::DecodedMode);
    return url;
}

std::optional<QUrl> ChmViewerWindow::topicUrl(const std::string& path) const
{
    const auto stored = m_file->find(path);
    if (!stored)
        return std::nullopt;
    const auto hash = path.find('#');
    return urlOf(*stored, hash == std::string::npos ? std::string() : path.substr(hash + 1));
}

void ChmViewerWindow::fillContents(const std::string& path)
{
    const QString key = FromChmText(path);
    if (key == m_contentsPath && m_contents->topLevelItemCount() > 0)
        return;
    m_contentsPath = key;
    m_contents->clear();
    if (path.empty())
        return;
    // Parents by depth; an entry that skips levels hangs under the deepest one open.
    std::vector<QTreeWidgetItem*> parents;
    for (const ChmSitemapEntry& entry : m_file->sitemap(path)) {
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

void ChmViewerWindow::fillPendingContents()
{
    createNavigation();
    if (!m_pendingContents || !m_file)
        return;
    fillContents(*std::exchange(m_pendingContents, std::nullopt));
    // The page was shown before its entry was there to be marked.
    selectInContents(m_browser->source());
}

void ChmViewerWindow::setToolBarIcons()
{
    // The style decodes every size of each icon as it makes it.
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_homeAction->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
}

bool ChmViewerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_browser->viewport() && event->type() == QEvent::Paint && !m_pagePainted) {
        m_pagePainted = true;
        // The panes with their contents, then the icons.
        QMetaObject::invokeMethod(this, &ChmViewerWindow::fillPendingContents, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &ChmViewerWindow::setToolBarIcons, Qt::QueuedConnection);
    }
    if (watched == m_browser && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        m_topicFocusedByUser = true;
    return QMainWindow::eventFilter(watched, event);
}

void ChmViewerWindow::fillPendingIndex()
{
    createNavigation();
    if (m_pendingIndex && m_file)
        fillIndex(*std::exchange(m_pendingIndex, std::nullopt));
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
    m_browser->setSource(url, QTextDocument::HtmlResource);
    if (reload)
        m_browser->reload();
}

void ChmViewerWindow::showProblem(const QString& headline, const QString& detail)
{
    m_problem = headline + QLatin1Char('\n') + detail;
    m_browser->setHtml(MessagePage(headline, detail));
}

void ChmViewerWindow::followLink(const QUrl& url)
{
    if (url.scheme() == QLatin1String(kScheme)) {
        showUrl(url);
        return;
    }
    // Links in the "file.chm::/topic.html" form of HTML Help point into this file.
    const QString text = url.toString();
    if (const qsizetype store = text.indexOf(QLatin1String("::")); store >= 0 && m_file) {
        if (const auto topic = topicUrl(text.mid(store + 2).toStdString()))
            showUrl(*topic);
        return;
    }
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

void ChmViewerWindow::selectInContents(const QUrl& url)
{
    // Before the panes come, their contents mark the page when they are filled.
    if (!m_contents)
        return;
    const QString path = url.path();
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QUrl itemUrl = (*it)->data(0, kTopicRole).toUrl();
        if (itemUrl.isValid() && itemUrl.path() == path && itemUrl.host() == url.host()) {
            const QSignalBlocker blocker(m_contents);
            // Qt's tree tells its new current item as focused even where the keys are
            // in the topic, and a screen reader would follow it there; the tree's items
            // are read afresh whenever they are asked for.
            if (m_contents->hasFocus()) {
                m_contents->setCurrentItem(*it);
            } else {
                const UntoldChanges untold;
                m_contents->setCurrentItem(*it);
            }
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
    fillPendingIndex();
    for (int row = 0; row < m_index->count(); ++row)
        if (m_index->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            m_index->setCurrentRow(row);
            m_index->scrollToItem(m_index->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
}

QString ChmViewerWindow::notice() const
{
    return m_browser->notice();
}

std::size_t ChmViewerWindow::imagesDecoded() const
{
    return m_browser->imagesDecoded();
}

QString ChmViewerWindow::currentTopic() const
{
    if (!m_problem.isEmpty() || !m_file)
        return {};
    return m_browser->source().path();
}

}  // namespace kestrelon
