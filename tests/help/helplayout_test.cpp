// The topics of the hostile help file that once froze the help window for up to
// two minutes, though each kept to the budgets of its day (size, table nesting):
// filtered, each keeps to what the viewer's layout pays for, and laid out as the
// viewer lays it out, the page holds no more than those budgets allow and still
// shows the topic's text to its end. Counts, never times: bench/stress.sh times
// the same topics.

#include "chmfile.h"
#include "helppagelayout.h"
#include "topicfilter.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <memory>
#include <string>

namespace kestrelon {

class HelpLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ChmFile::Opened opened = ChmFile::open(KESTRELON_HOSTILE_HELP);
        QCOMPARE(static_cast<int>(opened.error), static_cast<int>(ChmError::None));
        m_file = std::move(opened.file);
    }

    void keepsToTheBudgets_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("cut");  // in the notice; empty: no notice
        QTest::addColumn<QString>("end");  // the topic's last words, still shown
        // clang-format off
        QTest::newRow("SmallTablesInSevenMore")
            << "/small-tables.html" << "tables past 1,024 cells" << "End of small tables";
        QTest::newRow("NestedQuotes") << "/blockquotes.html" << "elements nested more than 32 deep"
                                      << "Innermost quote. End of quotes";
        QTest::newRow("LongWord") << "/long-word.html" << "longer than 128 characters" << "End of long word";
        QTest::newRow("HugeSpans") << "/spans.html" << "cell spans past 64 columns" << "End of spans";
        QTest::newRow("WideRow") << "/wide-row.html" << "past the 64 columns of a row" << "End of wide row";
        QTest::newRow("NestedTablesAndLists") << "/nested.html" << "nested more than 8 deep" << "End of nested";
        // Found by fuzz_layout: tables in a row after its last cell, where the
        // browser loses its place and nests each in the one before. Nothing is cut.
        QTest::newRow("TablesInARowOutsideItsCells") << "/row-tables.html" << "" << "End of row tables";
        // clang-format on
    }

    void keepsToTheBudgets()
    {
        QFETCH(QString, topic);
        QFETCH(QString, cut);
        QFETCH(QString, end);
        const std::string stored = topic.toStdString();
        const std::optional<std::string> bytes = m_file->read(stored);
        QVERIFY(bytes);
        HelpImages images([this](const std::string& name) { return m_file->read(name); });
        const FilteredTopic page = FilterTopic(
            *bytes, stored, [this](std::string_view path) { return m_file->find(path); }, images, "chm://file1");
        const TopicBudget& budget = images.budget();

        if (cut.isEmpty())
            QVERIFY2(page.notice.empty(), page.notice.c_str());
        else
            QVERIFY2(QString::fromStdString(page.notice).contains(cut), page.notice.c_str());
        QVERIFY(!page.cut);
        QVERIFY(page.html.size() <= bytes->size() + bytes->size() / 16 + 4096);

        const fuzz::HelpPageLayout layout = fuzz::LayOutHelpPage(page.html);
        QVERIFY2(layout.blocks <= static_cast<int>(budget.blocks + budget.cells) + 1,
                 qPrintable(QString::number(layout.blocks)));
        QVERIFY2(layout.cells <= static_cast<long long>(budget.cells), qPrintable(QString::number(layout.cells)));
        QVERIFY(layout.columns <= budget.rowColumns);
        QVERIFY(layout.tableNesting <= budget.nesting);
        QVERIFY(layout.listItems <= budget.listItems);
        // A break after every so many characters: the break itself is one more.
        QVERIFY2(layout.longestWord <= budget.wordLength + 1, qPrintable(QString::number(layout.longestWord)));
        QVERIFY2(layout.text.contains(end), qPrintable(layout.text.right(200)));
    }

    // What fuzz_layout and the rows above hold pages to: the longest run the layout
    // finds no break in.
    void measuresTheLongestWordAsTheLayoutBreaks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("longest");
        QTest::newRow("Words") << "<p>ab abcd abc</p>" << 4;
        QTest::newRow("NoBreakSpacesJoin") << "<p>ab&nbsp;abcd abc</p>" << 7;
        // Found by fuzz_layout: the boundary finder finds no break after a line
        // break that follows "1/", where the layout breaks the line.
        QTest::newRow("LineBreaksAfterANumberAndASlash")
            << "<p>f1/" + QString("<br>").repeated(50) + "Practising</p>" << 10;
    }

    void measuresTheLongestWordAsTheLayoutBreaks()
    {
        QFETCH(QString, html);
        QFETCH(int, longest);
        QCOMPARE(fuzz::LayOutHelpPage(html.toStdString()).longestWord, longest);
    }

private:
    std::unique_ptr<ChmFile> m_file;
};

}  // namespace kestrelon

QTEST_MAIN(kestrelon::HelpLayoutTest)
#include "helplayout_test.moc"
