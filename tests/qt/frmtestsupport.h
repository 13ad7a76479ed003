#pragma once
// What the window tests share: a platform whose Open dialog, message boxes and help
// viewer are test doubles (the settings stay the real QSettings, kept in a temporary
// folder), quiz files written by the test, and a window built on them.

#include "frm.h"
#include "qtplatform.h"
#include "qttext.h"
#include "random.h"
#include "recordingplatform.h"
#include "windowcommands.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace kestrelon::test {

// The real settings and program folder of QtPlatform; its Open dialog, boxes and
// help viewer go to the shared recording platform instead.
class TestPlatform : public QtPlatform {
public:
    explicit TestPlatform(const QString& programDirectory) : QtPlatform(programDirectory) {}

    RecordingPlatform record;

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override
    {
        return record.openFileDialog(title, filter, directory);
    }
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override
    {
        record.showMessage(text, icon, detail);
    }
    HelpViewer& helpViewer() override { return record; }
};

// The records in QString, for QCOMPARE.
struct Message {
    QString text;
    MessageIcon icon;
    QString detail;
};

struct DialogCall {
    QString title;
    QString filter;
    QString directory;
};

struct HelpCall {
    QString file;
    int command;
    std::int32_t data;
};

// Lines of a quiz file, each ended by CR LF as the files are written on Windows.
inline QByteArray quizBytes(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A quiz on the header record given ("Title;Category 1;..."), with five data lines
// whose values are all different, one explanation template for every category and
// `questions` questions in one block.
inline QByteArray simpleQuiz(const QByteArray& headerRecord, int questions = 3,
                             const QByteArray& defaultCategory = "all")
{
    const int columns = int(headerRecord.count(';'));
    QList<QByteArray> lines{"KESTRELON=VER10", "DELIMITER=\";\"", "NONEOFABOVE=N",
                            "DEFAULT=" + defaultCategory, "DATA=OBJECT", headerRecord};
    for (const char* subject : {"Alder", "Birch", "Cedar", "Damson", "Elder"}) {
        QByteArray line = subject;
        for (int k = 1; k <= columns; ++k)
            line += ';' + QByteArray(subject).toLower() + '-' + QByteArray::number(k);
        lines << line;
    }
    lines << "" << "ANSWER" << "The [CAT] of [OBJ] is [ANS]." << "QUESTIONS";
    lines << (questions > 1 ? "1-" + QByteArray::number(questions) : QByteArray("1"))
                 + " What is the [CAT] of [OBJ]?";
    lines << "SCORES";
    return quizBytes(lines);
}

// One window on a fresh platform, settings store and program folder per test.
class Session {
public:
    Session()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
        platform = std::make_unique<TestPlatform>(m_programDir.path());
        window = std::make_unique<Frm>(*platform, random);
        platform->setWindow(window.get());
    }

    // Writes a quiz file into the program's folder and returns its path.
    QString writeQuiz(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_programDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

    QString programDir() const { return m_programDir.path(); }

    QString storedFilename() const
    {
        QSettings settings(QStringLiteral("Kestrelon"), QStringLiteral("Kestrelon"));
        return settings.value(QStringLiteral("Settings/Filename")).toString();
    }
    void storeFilename(const QString& path) const
    {
        QSettings settings(QStringLiteral("Kestrelon"), QStringLiteral("Kestrelon"));
        settings.setValue(QStringLiteral("Settings/Filename"), path);
    }

    // Elements by name.
    template <class T = QWidget>
    T* element(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no element %s", qPrintable(name));
        return found;
    }
    QRadioButton* answer(int index) const { return element<QRadioButton>(QStringLiteral("Answer(%1)").arg(index)); }
    QLabel* question() const { return element<QLabel>(QStringLiteral("Question")); }
    QPushButton* ok() const { return element<QPushButton>(QStringLiteral("Ok")); }
    QAction* action(const QString& name) const { return element<QAction>(name); }
    QAction* category(int index) const { return action(QStringLiteral("mcategory(%1)").arg(index)); }

    // What the platform was asked, in turn.
    QList<DialogCall> dialogs() const
    {
        QList<DialogCall> out;
        for (const auto& d : platform->record.dialogs)
            out.append({toQString(d.title), toQString(d.filter), toQString(d.directory)});
        return out;
    }
    QList<Message> messages() const
    {
        QList<Message> out;
        for (const auto& m : platform->record.messages)
            out.append({toQString(m.text), m.icon, toQString(m.detail)});
        return out;
    }
    QList<HelpCall> helpCalls() const
    {
        QList<HelpCall> out;
        for (const auto& h : platform->record.helpCalls)
            out.append({toQString(h.file), h.command, h.data});
        return out;
    }
    // The reply of a later Open dialog, after those queued before.
    void replyToDialog(const QString& path) { platform->record.dialogReplies.push_back(toText(path)); }
    // Runs while a box is "open", to look at the window behind it.
    void whileMessageShows(std::function<void(const QString&)> look)
    {
        platform->record.onMessage = nullptr;
        if (look)
            platform->record.onMessage = [look](const RecordingPlatform::Message& m) { look(toQString(m.text)); };
    }

    Build& quiz() const { return window->commands().currentQuiz(); }
    int answered() const { return quiz().rightCount() + quiz().wrongCount(); }
    int selectedAnswer() const
    {
        for (int i = 1; i <= 4; ++i)
            if (answer(i)->isChecked())
                return i;
        return 0;
    }

    RandomSource random{7};
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<Frm> window;

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_programDir;
};

}  // namespace kestrelon::test
