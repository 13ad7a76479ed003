/*
 * Builds the checker's window and leaves the decisions to m_controller: button clicks, dropped
 * files and the path given at the start all become calls on it. What there is to show comes in
 * through display, which refills the labels, the list of findings and the preview in one go. The
 * list and the controller share only a row number: when another finding becomes current,
 * showDetail passes its position on and shows the text it gets back. The widgets are children of
 * the window, so Qt deletes them with it.
 */
#include "checkerwindow.h"

#include "layout.h"
#include "platform.h"
#include "qttext.h"
#include "tablemakerdialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kestrelon {

namespace {

// A fixed text of the window in the interface's language.
QString caption(std::u16string_view text)
{
    return toQString(Tr(text));
}

// The object name is fixed while the caption is translated, so code that looks a button up by name
// works in every language.
QPushButton* button(std::u16string_view text, const char* name, QWidget* parent)
{
    auto* pushButton = new QPushButton(caption(text), parent);
    pushButton->setObjectName(QLatin1String(name));
    // Enter in the list or the text closes nothing.
    pushButton->setAutoDefault(false);
    return pushButton;
}

// The local files among what is dragged.
std::vector<Text> droppedFiles(const QMimeData* data)
{
    // Links to web pages and other remote places are left out, and missing data gives an empty
    // list. The drag and the drop both ask here, so they agree on what counts as a file.
    std::vector<Text> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.push_back(toText(url.toLocalFile()));
    return files;
}

// Rows as tall as their texts wrapped in their columns: a tree view measures a row
// without its columns' widths, so the delegate gives them.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem sized = option;
        // Only the width matters here: the base class wraps the text to it and works out the
        // height. A column of 200 pixels with a text 500 pixels long therefore gives at least
        // three lines.
        sized.rect = QRect(0, 0, m_view->header()->sectionSize(index.column()), 1);
        sized.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(sized, index);
    }

private:
    QTreeView* m_view;
};

}  // namespace

// The controller receives this window before any widget exists, while display uses the labels, the
// list and the preview without checking them. Opening the file therefore has to stay at the end of
// the constructor.
CheckerWindow::CheckerWindow(Platform& platform, const Text& path, QWidget* parent)
    : QDialog(parent), m_controller(*this, platform)
{
    setObjectName(QStringLiteral("checker"));
    setAcceptDrops(true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("file"));
    // A QLabel otherwise guesses whether its text is rich text, and a path or message with
    // something like a tag in it would lose characters.
    m_file->setTextFormat(Qt::PlainText);
    m_file->setWordWrap(true);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_file);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto* findingsLabel = new QLabel(caption(CheckerView::kFindingsLabel), this);
    layout->addWidget(findingsLabel);
    m_findings = new QTreeWidget(this);
    m_findings->setObjectName(QStringLiteral("findings"));
    m_findings->setAccessibleName(caption(CheckerView::kFindingsName));
    m_findings->setRootIsDecorated(false);
    m_findings->setAllColumnsShowFocus(true);
    // A finding shows whole: its texts wrap in their cells, and the columns share
    // the list's width, so that nothing is cut and no row needs scrolling sideways.
    m_findings->setWordWrap(true);
    // With uniform heights the view would measure one row and use its height for the rest, cutting
    // longer findings.
    m_findings->setUniformRowHeights(false);
    m_findings->setTextElideMode(Qt::ElideNone);
    // The view does not take ownership of a delegate; this one is deleted because its constructor
    // makes the view its parent.
    m_findings->setItemDelegate(new WrappingDelegate(m_findings));
    m_findings->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList headings;
    for (const auto heading : CheckerView::kColumns)
        headings << caption(heading);
    m_findings->setHeaderLabels(headings);
    const int glyph = fontMetrics().averageCharWidth();
    // Widths are counted in average characters, so they follow the font: 10 characters at 8 pixels
    // each make 80 pixels.
    for (int column = 0; column < headings.size(); ++column)
        m_findings->setColumnWidth(column, CheckerView::kColumnChars[column] * glyph);
    QHeaderView* header = m_findings->header();
    header->setStretchLastSection(false);
    // Column 2 takes whatever width the others leave, so its width from the loop above does not
    // last.
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // Row heights depend on the column widths through WrappingDelegate, and the view does not
    // measure again by itself. Without this, rows would keep the heights of the old widths after a
    // resize.
    connect(header, &QHeaderView::sectionResized, m_findings, [this] { m_findings->doItemsLayout(); });
    findingsLabel->setBuddy(m_findings);
    layout->addWidget(m_findings, 1);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Three lines are reserved even when the detail is shorter, so the list above does not change
    // height as the user moves between short findings.
    m_detail->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    layout->addWidget(m_detail);
    connect(m_findings, &QTreeWidget::currentItemChanged, this, &CheckerWindow::showDetail);

    auto* previewLabel = new QLabel(caption(CheckerView::kPreviewLabel), this);
    layout->addWidget(previewLabel);
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAccessibleName(caption(CheckerView::kPreviewName));
    m_preview->setReadOnly(true);
    // Tab moves on to the next widget instead of being kept by the text.
    m_preview->setTabChangesFocus(true);
    // A data line's fields stay on one line, as the file has them.
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    // This has to follow setReadOnly, which sets the interaction flags itself. The keyboard flag
    // lets the text be selected without a mouse.
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    previewLabel->setBuddy(m_preview);
    layout->addWidget(m_preview, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* open = button(CheckerView::kOpenButton, "open", this);
    QPushButton* recheck = button(CheckerView::kRecheckButton, "recheck", this);
    // Kept as a member because display switches it on and off with the contents.
    m_recheck = recheck;
    QPushButton* close = button(CheckerView::kCloseButton, "close", this);
    buttons->addWidget(open);
    buttons->addWidget(recheck);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    auto* tableButtons = new QHBoxLayout;
    QPushButton* fromTable = button(TableCommands::kNewButton, "fromtable", this);
    QPushButton* pasteTable = button(TableCommands::kPasteButton, "pastetable", this);
    QPushButton* saveCsv = button(TableCommands::kCsvButton, "savecsv", this);
    QPushButton* replaceTable = button(TableCommands::kReplaceButton, "replacetable", this);
    tableButtons->addWidget(fromTable);
    tableButtons->addWidget(pasteTable);
    tableButtons->addStretch(1);
    tableButtons->addWidget(saveCsv);
    tableButtons->addWidget(replaceTable);
    layout->addLayout(tableButtons);
    connect(fromTable, &QPushButton::clicked, this, [this] { m_controller.newFromTable(); });
    connect(pasteTable, &QPushButton::clicked, this, [this] { m_controller.newFromPasted(); });
    connect(saveCsv, &QPushButton::clicked, this, [this] { m_controller.saveTableAsCsv(); });
    connect(replaceTable, &QPushButton::clicked, this, [this] { m_controller.replaceTable(); });
    connect(open, &QPushButton::clicked, this, [this] { m_controller.chooseFile(); });
    connect(recheck, &QPushButton::clicked, this, [this] { m_controller.recheck(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Each call places its second widget right after its first, so the calls form one chain and
    // their order counts. A new button has to be linked in at its place.
    setTabOrder(m_findings, m_preview);
    setTabOrder(m_preview, open);
    setTabOrder(open, recheck);
    setTabOrder(recheck, close);
    setTabOrder(close, fromTable);
    setTabOrder(fromTable, pasteTable);
    setTabOrder(pasteTable, saveCsv);
    setTabOrder(saveCsv, replaceTable);

    // The timer runs as long as the window lives, also while a modal dialog is open over it.
    m_timer = new QTimer(this);
    m_timer->setInterval(CheckerView::kPollMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &CheckerWindow::poll);
    m_timer->start();

    // Sized from the font: with characters 8 pixels wide and 16 high, the window opens at 1040 by
    // 640.
    resize(glyph * 130, fontMetrics().height() * 40);
    m_controller.openFile(path);
    m_findings->setFocus(Qt::OtherFocusReason);
}

// Replaces everything shown. With keepPlace the current row and the preview's scroll position
// survive; without it both go back to the top.
void CheckerWindow::display(const CheckerContents& contents, bool keepPlace)
{
    setWindowTitle(toQString(contents.caption));
    m_file->setText(toQString(contents.file));
    m_summary->setText(toQString(contents.summary));
    m_recheck->setEnabled(contents.canRecheck);

    // Row and scroll position must be read before clear and setPlainText, which discard them.
    const int row = keepPlace && m_findings->currentItem() ? m_findings->indexOfTopLevelItem(m_findings->currentItem())
                                                           : 0;
    const int scroll = keepPlace ? m_preview->verticalScrollBar()->value() : 0;
    m_findings->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const CheckerRow& shown : contents.rows) {
        QStringList cells;
        for (const Text& cell : CheckerController::Cells(shown))
            cells << toQString(cell);
        // The constructor appends the item to the list, which then owns it. Rows must stay in the
        // order of contents.rows, since showDetail identifies a finding by its position alone.
        auto* item = new QTreeWidgetItem(m_findings, cells);
        item->setIcon(1, shown.error ? error : warning);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        for (int column = 2; column < 4; ++column)
            item->setToolTip(column, item->text(column));
    }
    // The new list may be shorter: if row 5 was current and 3 findings remain, min(5, 2) picks the
    // last one.
    if (m_findings->topLevelItemCount() > 0)
        m_findings->setCurrentItem(m_findings->topLevelItem(std::min(row, m_findings->topLevelItemCount() - 1)));
    // An empty list makes no row current and so sends no signal; this call clears out the detail
    // of a finding that has gone.
    showDetail();

    m_preview->setPlainText(toQString(m_controller.preview(u"\n")));
    // The scroll bar limits the value to its range, so a preview that has become shorter ends up
    // at its last position.
    m_preview->verticalScrollBar()->setValue(scroll);
}

Text CheckerWindow::clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? toText(clipboard->text()) : Text();
}

bool CheckerWindow::showMaker(TableMaker& maker)
{
    // The dialog works on the caller's maker directly, and exec returns only when it has been
    // closed. False means that it was left without being accepted.
    TableMakerDialog dialog(maker, this);
    return dialog.exec() == QDialog::Accepted;
}

void CheckerWindow::showDetail()
{
    // With no current finding the row is -1, which the controller's detail has to accept.
    const int row = m_findings->currentItem() ? m_findings->indexOfTopLevelItem(m_findings->currentItem()) : -1;
    m_detail->setText(toQString(m_controller.detail(row, u"\n")));
}

void CheckerWindow::keyPressEvent(QKeyEvent* event)
{
    // The dialog would close on Escape; this window is left on purpose only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CheckerWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is not accepted here never leads to dropEvent, so the pointer already shows that
    // text or a web link will not be taken.
    if (!droppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CheckerWindow::dropEvent(QDropEvent* event)
{
    const std::vector<Text> files = droppedFiles(event->mimeData());
    if (files.empty())
        return;
    event->acceptProposedAction();
    // All the local files are passed on together, in the order the drag lists them; what to do
    // with more than one is left to the controller.
    m_controller.dropped(files);
}

}  // namespace kestrelon
