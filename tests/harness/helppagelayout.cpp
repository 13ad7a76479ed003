#include "helppagelayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <set>

namespace kestrelon::fuzz {

namespace {

// The browser pane of the help window at its first size (ChmViewerWindow: 800 by
// 600, the pane 580 wide beside the contents).
constexpr int kPaneWidth = 580;
constexpr int kPaneHeight = 520;

class Browser : public QTextBrowser {
public:
    explicit Browser(const HelpResource& resource) : m_resource(resource) {}

    QVariant loadResource(int type, const QUrl& url) override
    {
        return m_resource ? m_resource(type, url) : QVariant();
    }

private:
    const HelpResource& m_resource;
};

void MeasureFrame(QTextFrame* frame, int tables, HelpPageLayout& layout)
{
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        ++tables;
        layout.cells += static_cast<long long>(table->rows()) * table->columns();
        layout.columns = std::max(layout.columns, table->columns());
        layout.tableNesting = std::max(layout.tableNesting, tables);
    }
    for (QTextFrame* child : frame->childFrames())
        MeasureFrame(child, tables, layout);
}

// The spaces after a word, up to the break after them, hang past the line's end:
// the browser looks for no break among them.
bool Hangs(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
}

int LongestWord(const QString& block)
{
    int longest = 0;
    // A line break (<br>, U+2028 in the block) ends the line whatever is around it,
    // as the layout has it; the boundary finder alone finds no break after one that
    // follows a number and a slash ("1/").
    for (const QString& text : block.split(QChar::LineSeparator)) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        qsizetype last = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            qsizetype end = at;
            while (end > last && Hangs(text[end - 1]))
                --end;
            longest = std::max(longest, static_cast<int>(end - last));
            last = at;
        }
    }
    return longest;
}

}  // namespace

HelpPageLayout LayOutHelpPage(const std::string& html, const HelpResource& resource)
{
    Browser browser(resource);
    browser.resize(kPaneWidth, kPaneHeight);
    browser.show();
    browser.setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    QTextDocument* document = browser.document();

    HelpPageLayout layout;
    // To the end of the page, as the browser does in the steps after its first
    // screen, and that screen painted.
    const QSizeF size = document->documentLayout()->documentSize();
    browser.viewport()->grab();
    layout.width = size.width();
    layout.height = size.height();

    layout.blocks = document->blockCount();
    layout.text = document->toPlainText();
    MeasureFrame(document->rootFrame(), 0, layout);
    std::set<QTextList*> lists;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout.longestWord = std::max(layout.longestWord, LongestWord(block.text()));
        if (QTextList* list = block.textList(); list && lists.insert(list).second)
            layout.listItems = std::max(layout.listItems, list->count());
    }
    return layout;
}

}  // namespace kestrelon::fuzz
