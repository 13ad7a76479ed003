#pragma once
// What the window tests share: a platform whose Open dialog, message boxes and help
// viewer are test doubles (the settings stay the real QSettings, kept in a temporary
// folder), quiz files written by the test, and a window built on them.

#include "checkerface.h"
#include "face.h"
#include "listdialog.h"
#include "mainwindow.h"
#include "qtplatform.h"
#include "qttext.h"
#include "random.h"
#include "recordeddialogs.h"
#include "windowcommands.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

namespace kestrelon::test {

// The real settings, program folder and list windows of QtPlatform, with a data
// folder of the test's own; its Open dialog, boxes and help viewer go to the shared
// recording platform instead.
class TestPlatform : public RecordedDialogs<QtPlatform> {
public:
    TestPlatform(const QString& programDirectory, QString dataDirectory,
                 const QString& machineFolder = QString::fromLatin1(kMachineFolder), QString documents = {})
        : RecordedDialogs(programDirectory, machineFolder), m_data(std::move(dataDirectory)),
          m_documents(std::move(documents))
    {
    }

    // Runs on the next list window once it is on screen; Escape closes what it
    // leaves open.
    std::function<void(ListDialog&)> whenListOpens;
    // Runs on the next checker window once it is on screen; its Close button
    // closes it afterwards.
    std::function<void(CheckerWindow&)> whenCheckerOpens;

    void showChecker(const Text& path) override
    {
        QTimer::singleShot(0, [act = std::exchange(whenCheckerOpens, nullptr)] {
            auto* checker = qobject_cast<CheckerWindow*>(QApplication::activeModalWidget());
            if (!checker)
                qFatal("no checker window on screen");
            checker->activateWindow();
            if (!QTest::qWaitFor([checker] { return checker->isActiveWindow(); }))
                qFatal("the checker window is not active");
            if (act)
                act(*checker);
            QTest::mouseClick(checker->findChild<QPushButton*>(QStringLiteral("close")), Qt::LeftButton);
            if (checker->isVisible())
                qFatal("Close leaves the checker window open");
        });
        QtPlatform::showChecker(path);
        record.checkers.push_back(path);
    }

    std::size_t showList(const ListWindow& window) override
    {
        QTimer::singleShot(0, [act = std::exchange(whenListOpens, nullptr)] {
            auto* dialog = qobject_cast<ListDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                qFatal("no list window on screen");
            // The offscreen platform leaves activating a new window to the program.
            dialog->activateWindow();
            if (!QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }))
                qFatal("the list window is not active");
            if (act)
                act(*dialog);
            if (dialog->isVisible()) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
            }
            if (dialog->isVisible())
                qFatal("Escape leaves the list window open");
        });
        const std::size_t pressed = QtPlatform::showList(window);
        record.lists.push_back({window, pressed});
        return pressed;
    }
    Text dataDirectory() const override { return toText(m_data); }
    Text documentsDirectory() const override
    {
        return m_documents.isEmpty() ? QtPlatform::documentsDirectory() : toText(m_documents);
    }

private:
    QString m_data;
    QString m_documents;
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

// Quiz files as QByteArray, for the Qt window's own tests.
inline QByteArray simpleQuiz(const QByteArray& headerRecord, int questions = 3,
                             const QByteArray& defaultCategory = "all")
{
    return QByteArray::fromStdString(SimpleQuiz(headerRecord.toStdString(), questions, defaultCategory.toStdString()));
}

inline QByteArray quizBytes(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// A settings folder and a program folder of one test's own, removed afterwards; the
// runs of the program in that test share them.
struct Place {
    QTemporaryDir settings;
    QTemporaryDir program;
    QTemporaryDir data;
    QTemporaryDir documents;
    // Standing for /etc/xdg.
    QTemporaryDir machine;
};

// One window on a fresh platform, settings store and program folder per test.
class Session {
public:
    // place: the settings and program folders of an earlier run to share, or none.
    explicit Session(std::shared_ptr<Place> place = std::make_shared<Place>()) : m_place(std::move(place))
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_place->settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_place->settings.path());
        platform = std::make_unique<TestPlatform>(m_place->program.path(), m_place->data.path(),
                                                  m_place->machine.path(), m_place->documents.path());
        window = std::make_unique<MainWindow>(*platform, random);
        platform->setWindow(window.get());
    }
    const std::shared_ptr<Place>& place() const { return m_place; }

    // Writes a quiz file into the program's folder and returns its path.
    QString writeQuiz(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_place->program.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

    QString programDir() const { return m_place->program.path(); }
    QString documentsDir() const { return m_place->documents.path(); }
    QString settingsDir() const { return m_place->settings.path(); }
    // The machine's settings file, with value set as key in group.
    void storeMachine(const QString& group, const QString& value) const
    {
        QDir().mkpath(m_place->machine.filePath(QStringLiteral("Kestrelon")));
        QFile file(m_place->machine.filePath(QStringLiteral("Kestrelon/Kestrelon.conf")));
        if (!file.open(QIODevice::Append))
            qFatal("cannot write the machine's settings");
        file.write((QLatin1Char('[') + group + QStringLiteral("]\nFilename=") + value + QLatin1Char('\n')).toUtf8());
    }
    QString dataDir() const { return m_place->data.path(); }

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

    const QuizSession& quiz() const { return window->commands().session(); }
    int answered() const { return quiz().score().right() + quiz().score().wrong(); }
    int selectedAnswer() const
    {
        for (int i = 1; i <= 4; ++i)
            if (answer(i)->isChecked())
                return i;
        return 0;
    }

    RandomSource random{7};

private:
    std::shared_ptr<Place> m_place;

public:
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<MainWindow> window;
};

}  // namespace kestrelon::test
