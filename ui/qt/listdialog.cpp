#include "listdialog.h"

#include "captionpolicy.h"
#include "qttext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrelon {

namespace {

QLabel* plainLabel(const Text& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(toQString(text), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ListDialog::ListDialog(const ListWindow& window, QWidget* parent)
    : QDialog(parent), m_pressed(window.closeButton())
{
    setWindowTitle(toQString(window.title));
    auto* layout = new QVBoxLayout(this);
    int number = 0;
    for (const Text& line : window.summary)
        layout->addWidget(plainLabel(line, QStringLiteral("summary(%1)").arg(++number), this));

    QListWidget* first = nullptr;
    number = 0;
    for (const ListSection& section : window.sections) {
        ++number;
        QLabel* heading = plainLabel(section.heading, QStringLiteral("heading(%1)").arg(number), this);
        layout->addSpacing(heading->fontMetrics().height() / 2);
        layout->addWidget(heading);
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("list(%1)").arg(number));
        // What a screen reader names the list by: the heading above it.
        list->setAccessibleName(toQString(section.heading));
        list->setUniformItemSizes(true);
        list->setWordWrap(false);
        // A long line scrolls sideways rather than losing its end.
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        for (const Text& line : section.lines)
            list->addItem(toQString(line));
        list->setCurrentRow(0);
        layout->addWidget(list, 1);
        if (!first)
            first = list;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (std::size_t i = 0; i < window.buttons.size(); ++i) {
        auto* button = new QPushButton(toQString(captions::Literal(window.buttons[i])), this);
        button->setObjectName(QStringLiteral("button(%1)").arg(i + 1));
        const bool last = i + 1 == window.buttons.size();
        button->setDefault(last);
        connect(button, &QPushButton::clicked, this, [this, i, last] {
            m_pressed = i;
            if (last)
                reject();
            else
                accept();
        });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // Room for a question and its options without scrolling sideways.
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * (window.sections.size() > 1 ? 30 : 32));
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

}  // namespace kestrelon
