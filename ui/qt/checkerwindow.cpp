#include "checkerwindow.h"

#include "layout.h"
#include "platform.h"
#include "qttext.h"
#include "tablemakerdialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kestrelon {

namespace {

QString caption(std::u16string_view text)
{
    return toQString(Text(text));
}

QPushButton* button(std::u16string_view text, const char* name, QWidget* parent)
{
    auto* pushButton = new QPushButton(caption(text), parent);
    pushButton->setObjectName(QLatin1String(name));
    // Enter in the list or the text closes nothing.
    pushButton->setAutoDefault(false);
    return pushButton;
}

// The first local file among what is dragged, or empty.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

}  // namespace

CheckerWindow::CheckerWindow(Platform& platform, const Text& path, QWidget* parent)
    : QDialog(parent), m_platform(platform), m_view(layout::textRoom()), m_tables(platform, *this)
{
    setObjectName(QStringLiteral("checker"));
    setAcceptDrops(true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("file"));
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
    m_findings->setUniformRowHeights(true);
    m_findings->setAllColumnsShowFocus(true);
    QStringList headings;
    for (const auto heading : CheckerView::kColumns)
        headings << caption(heading);
    m_findings->setHeaderLabels(headings);
    const int glyph = fontMetrics().averageCharWidth();
    for (int column = 0; column < headings.size(); ++column)
        m_findings->setColumnWidth(column, CheckerView::kColumnChars[column] * glyph);
    findingsLabel->setBuddy(m_findings);
    layout->addWidget(m_findings, 1);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setWordWrap(true);
    m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detail->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    layout->addWidget(m_detail);
    connect(m_findings, &QTreeWidget::currentItemChanged, this, &CheckerWindow::showDetail);

    auto* previewLabel = new QLabel(caption(CheckerView::kPreviewLabel), this);
    layout->addWidget(previewLabel);
    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAccessibleName(caption(CheckerView::kPreviewName));
    m_preview->setReadOnly(true);
    m_preview->setTabChangesFocus(true);
    // A data line's fields stay on one line, as the file has them.
    m_preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    previewLabel->setBuddy(m_preview);
    layout->addWidget(m_preview, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* open = button(CheckerView::kOpenButton, "open", this);
    QPushButton* recheck = button(CheckerView::kRecheckButton, "recheck", this);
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
    connect(fromTable, &QPushButton::clicked, this, [this] { opened(m_tables.newFromTable(folder())); });
    connect(pasteTable, &QPushButton::clicked, this, [this] { opened(m_tables.newFromPasted(folder())); });
    connect(saveCsv, &QPushButton::clicked, this, [this] {
        if (!m_view.path().empty())
            m_tables.saveTableAsCsv(m_view.path());
    });
    connect(replaceTable, &QPushButton::clicked, this, [this] {
        if (!m_view.path().empty() && m_tables.replaceTable(m_view.path()))
            this->recheck();
    });
    connect(open, &QPushButton::clicked, this, &CheckerWindow::chooseFile);
    connect(recheck, &QPushButton::clicked, this, &CheckerWindow::recheck);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(m_findings, m_preview);
    setTabOrder(m_preview, open);
    setTabOrder(open, recheck);
    setTabOrder(recheck, close);
    setTabOrder(close, fromTable);
    setTabOrder(fromTable, pasteTable);
    setTabOrder(pasteTable, saveCsv);
    setTabOrder(saveCsv, replaceTable);

    m_timer = new QTimer(this);
    m_timer->setInterval(CheckerView::kPollMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &CheckerWindow::poll);
    m_timer->start();

    resize(glyph * 130, fontMetrics().height() * 40);
    m_view.open(path);
    display(false);
    m_findings->setFocus(Qt::OtherFocusReason);
}

void CheckerWindow::openFile(const Text& path)
{
    m_view.open(toText(QFileInfo(toQString(path)).absoluteFilePath()));
    display(false);
}

void CheckerWindow::poll()
{
    if (m_view.poll())
        display(true);
}

void CheckerWindow::recheck()
{
    m_view.recheck();
    display(true);
}

Text CheckerWindow::folder() const
{
    return m_view.path().empty() ? Text() : toText(QFileInfo(toQString(m_view.path())).absolutePath());
}

Text CheckerWindow::clipboardText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? toText(clipboard->text()) : Text();
}

bool CheckerWindow::showMaker(TableMaker& maker)
{
    TableMakerDialog dialog(maker, this);
    return dialog.exec() == QDialog::Accepted;
}

void CheckerWindow::opened(const Text& quiz)
{
    if (!quiz.empty())
        openFile(quiz);
}

void CheckerWindow::chooseFile()
{
    const Text chosen = m_platform.openFileDialog(Text(CheckerView::kDialogTitle), Text(CheckerView::kDialogFilter),
                                                  folder());
    if (!chosen.empty())
        openFile(chosen);
}

void CheckerWindow::display(bool keepPlace)
{
    const CheckerContents& contents = m_view.contents();
    setWindowTitle(toQString(contents.caption));
    m_file->setText(toQString(contents.file));
    m_summary->setText(toQString(contents.summary));

    const int row = keepPlace && m_findings->currentItem() ? m_findings->indexOfTopLevelItem(m_findings->currentItem())
                                                           : 0;
    const int scroll = keepPlace ? m_preview->verticalScrollBar()->value() : 0;
    m_findings->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const CheckerRow& shown : contents.rows) {
        auto* item = new QTreeWidgetItem(m_findings, QStringList{toQString(shown.line), toQString(shown.kind),
                                                                 toQString(shown.problem), toQString(shown.fix)});
        item->setIcon(1, shown.error ? error : warning);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        for (int column = 2; column < 4; ++column)
            item->setToolTip(column, item->text(column));
    }
    if (m_findings->topLevelItemCount() > 0)
        m_findings->setCurrentItem(m_findings->topLevelItem(std::min(row, m_findings->topLevelItemCount() - 1)));
    showDetail();

    QStringList lines;
    for (const Text& line : contents.preview)
        lines << toQString(line);
    m_preview->setPlainText(lines.join(u'\n'));
    m_preview->verticalScrollBar()->setValue(scroll);
}

void CheckerWindow::showDetail()
{
    const int row = m_findings->currentItem() ? m_findings->indexOfTopLevelItem(m_findings->currentItem()) : -1;
    const auto& rows = m_view.contents().rows;
    m_detail->setText(row >= 0 && row < static_cast<int>(rows.size())
                          ? toQString(CheckerView::Detail(rows[static_cast<std::size_t>(row)]))
                          : QString());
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
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CheckerWindow::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(toText(file));
}

}  // namespace kestrelon
