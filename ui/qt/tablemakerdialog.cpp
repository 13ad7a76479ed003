/*
 * Builds a dialog for making a quiz out of a table: the table's lines on top, a form of choices
 * beside sample questions below, Save and Cancel at the foot. The widgets hold no state of their
 * own; each edit goes through a signal handler to m_maker, and what is shown is read back from
 * there. An edit that can change names or choices elsewhere calls display(), which refills the
 * form and then the samples; the others call showSamples() alone. While display() fills the
 * widgets, m_displaying is set, so that the signals this sets off do not come back to the model as
 * edits.
 */
#include "tablemakerdialog.h"

#include "menus.h"
#include "qttext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kestrelon {

namespace {

// A fixed text of the window in the interface's language.
QString caption(std::u16string_view text)
{
    return toQString(Tr(text));
}

// Gives back the widget in its own type, so that it is made, named and stored in one expression.
// The names are also used for lookup: showSamples() finds the button "save" by its name.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPlainTextEdit* readOnlyText(QWidget* parent, const char* name)
{
    auto* text = named(new QPlainTextEdit(parent), name);
    text->setReadOnly(true);
    // Tab moves on to the next widget; otherwise a plain text edit keeps the key for itself and
    // holds the keyboard user there.
    text->setTabChangesFocus(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    return text;
}

void setLines(QPlainTextEdit* edit, const std::vector<Text>& lines)
{
    QStringList list;
    for (const Text& line : lines)
        list << toQString(line);
    edit->setPlainText(list.join(u'\n'));
}

// Clearing, adding the first item and choosing the current one each can emit currentIndexChanged,
// so call this only while m_displaying is set.
void setItems(QComboBox* box, const std::vector<Text>& items, std::size_t current)
{
    box->clear();
    for (const Text& item : items)
        box->addItem(toQString(item));
    box->setCurrentIndex(static_cast<int>(current));
}

}  // namespace

TableMakerDialog::TableMakerDialog(TableMaker& maker, QWidget* parent) : QDialog(parent), m_maker(maker)
{
    setObjectName(QStringLiteral("tablemaker"));
    setWindowTitle(caption(TableMaker::kCaption));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* tableLabel = new QLabel(caption(TableMaker::kTableLabel), this);
    layout->addWidget(tableLabel);
    m_table = readOnlyText(this, "table");
    tableLabel->setBuddy(m_table);
    layout->addWidget(m_table, 1);

    auto* middle = new QHBoxLayout;
    auto* form = new QFormLayout;
    m_title = named(new QLineEdit(this), "title");
    form->addRow(caption(TableMaker::kTitleLabel), m_title);
    m_subject = named(new QComboBox(this), "subject");
    form->addRow(caption(TableMaker::kSubjectLabel), m_subject);
    m_firstRow = named(new QCheckBox(caption(TableMaker::kFirstRowLabel), this), "firstrow");
    form->addRow(QString(), m_firstRow);
    m_categories = named(new QListWidget(this), "categories");
    m_categories->setAccessibleName(toQString(menus::readCaption(Tr(TableMaker::kCategoriesLabel))));
    form->addRow(caption(TableMaker::kCategoriesLabel), m_categories);
    m_edited = named(new QComboBox(this), "edited");
    form->addRow(caption(TableMaker::kEditedLabel), m_edited);
    m_question = named(new QLineEdit(this), "question");
    form->addRow(caption(TableMaker::kQuestionLabel), m_question);
    m_explanation = named(new QLineEdit(this), "explanation");
    form->addRow(caption(TableMaker::kExplanationLabel), m_explanation);
    m_none = named(new QCheckBox(caption(TableMaker::kNoneLabel), this), "none");
    form->addRow(QString(), m_none);
    m_default = named(new QComboBox(this), "default");
    form->addRow(caption(TableMaker::kDefaultLabel), m_default);
    m_pass = named(new QSpinBox(this), "pass");
    // A spin box starts with 0 to 99, and setValue() in display() would cut a larger length down
    // to 99. Set before the connection below, so the step from 0 to 1 reaches no handler.
    m_pass->setRange(1, 32767);
    form->addRow(caption(TableMaker::kPassLabel), m_pass);
    middle->addLayout(form, 1);
    auto* samplesBox = new QVBoxLayout;
    auto* samplesLabel = new QLabel(caption(TableMaker::kSamplesLabel), this);
    samplesBox->addWidget(samplesLabel);
    m_samples = readOnlyText(this, "samples");
    // This label has no buddy, unlike the table's, so the field is given its name for screen
    // readers directly.
    m_samples->setAccessibleName(caption(TableMaker::kSamplesLabel));
    samplesBox->addWidget(m_samples, 1);
    middle->addLayout(samplesBox, 1);
    layout->addLayout(middle, 2);

    auto* buttons = new QHBoxLayout;
    auto* save = named(new QPushButton(caption(TableMaker::kSaveButton), this), "save");
    auto* cancel = named(new QPushButton(caption(TableMaker::kCancelButton), this), "cancel");
    save->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Both buttons only close the dialog with a result; nothing is saved here, and the edits have
    // already gone to m_maker.
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every edit goes to the model, which draws the samples anew; choices that
    // change the columns' names show the boxes anew as well.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited comes from the user's typing only, not from setText(), so the text fields
        // need no look at m_displaying.
        m_maker.setTitle(toText(text));
        showSamples();
    });
    connect(m_subject, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An emptied box reports index -1, which as a std::size_t would be a huge column number.
        if (m_displaying || index < 0)
            return;
        m_maker.setSubjectColumn(static_cast<std::size_t>(index));
        display();
    });
    connect(m_firstRow, &QCheckBox::toggled, this, [this](bool on) {
        if (m_displaying)
            return;
        m_maker.setFirstRowNames(on);
        display();
    });
    connect(m_categories, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_displaying)
            return;
        // The row is the column's number, since display() adds one item for each column in order.
        // Row and check state are read first: display() clears the list and deletes the item.
        m_maker.setCategory(static_cast<std::size_t>(m_categories->row(item)), item->checkState() == Qt::Checked);
        display();
    });
    connect(m_edited, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_displaying || index < 0)
            return;
        // The index counts the entries of categoryNames(), not the table's columns. The full
        // display() then brings in the question and explanation m_maker now gives.
        m_maker.setEditedCategory(static_cast<std::size_t>(index));
        display();
    });
    connect(m_question, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_maker.setQuestion(toText(text));
        // Not display(): its setText() on this field would send the cursor to the end at each key
        // typed.
        showSamples();
    });
    connect(m_explanation, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_maker.setExplanation(toText(text));
        showSamples();
    });
    connect(m_none, &QCheckBox::toggled, this, [this](bool on) {
        if (m_displaying)
            return;
        m_maker.setNoneOfTheAbove(on);
        showSamples();
    });
    connect(m_default, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_displaying || index < 0)
            return;
        m_maker.setDefaultCategory(static_cast<std::size_t>(index));
        showSamples();
    });
    connect(m_pass, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_displaying)
            return;
        m_maker.setPassLength(value);
        showSamples();
    });

    // Filled once; display() leaves the table's lines alone.
    setLines(m_table, m_maker.tableLines());
    const int glyph = fontMetrics().averageCharWidth();
    // Measured in the font, so the window grows with larger text: characters 7 wide and 15 high
    // give 1050 by 660.
    resize(glyph * 150, fontMetrics().height() * 44);
    display();
    m_title->setFocus(Qt::OtherFocusReason);
}

void TableMakerDialog::display()
{
    // Must be cleared again on every way out, or the guarded handlers would go on ignoring the
    // user.
    m_displaying = true;
    const table::QuizPlan& plan = m_maker.plan();
    if (m_title->text() != QString::fromStdString(plan.title))
        m_title->setText(QString::fromStdString(plan.title));
    const std::vector<Text> columns = m_maker.columnNames();
    setItems(m_subject, columns, plan.subjectColumn);
    m_firstRow->setChecked(plan.firstRowNames);
    m_categories->clear();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        auto* item = new QListWidgetItem(toQString(columns[c]), m_categories);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        // The subject column stays in the list, greyed out, so that rows and column numbers agree:
        // with subject 0 of three columns, rows 1 and 2 are still columns 1 and 2.
        if (c == plan.subjectColumn)
            flags &= ~Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(m_maker.isCategory(c) ? Qt::Checked : Qt::Unchecked);
    }
    setItems(m_edited, m_maker.categoryNames(), m_maker.editedCategory());
    m_question->setText(toQString(m_maker.question()));
    m_explanation->setText(toQString(m_maker.explanation()));
    m_none->setChecked(plan.noneOfTheAbove);
    setItems(m_default, m_maker.defaultChoices(), m_maker.defaultIndex());
    m_pass->setValue(plan.passLength);
    m_displaying = false;
    showSamples();
}

void TableMakerDialog::showSamples()
{
    setLines(m_samples, m_maker.sampleLines());
    // Looked up by the name given in the constructor; under another name the button would silently
    // stay enabled when canSave() says no.
    if (auto* save = findChild<QPushButton*>(QStringLiteral("save")))
        save->setEnabled(m_maker.canSave());
}

}  // namespace kestrelon
