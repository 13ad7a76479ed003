#pragma once
// A filtered help page laid out as the help viewer lays it out, without its
// window: in a text browser of the viewer's size, with its defaults (font, wrap
// mode, margins), to the end of the page and its first screen painted, then
// measured for what the topic budgets bound. The layout fuzz target and the help
// tests share it. Needs a QApplication (QT_QPA_PLATFORM=offscreen will do).

#include <QString>
#include <QVariant>

#include <functional>
#include <string>

class QUrl;

namespace kestrelon::fuzz {

struct HelpPageLayout {
    int blocks = 0;        // text blocks of the document, the cells' included
    long long cells = 0;   // table cells, each table its rows by its columns
    int columns = 0;       // most columns of one table
    int tableNesting = 0;  // most tables inside one another
    int listItems = 0;     // most items of one list
    int longestWord = 0;   // most characters between two break opportunities
    double width = 0;      // of the laid-out page, in pixels
    double height = 0;
    QString text;  // what the page shows, as plain text
};

// What the viewer serves for a resource of the page: an image as a QPixmap, a style
// sheet as bytes; nothing for anything else.
using HelpResource = std::function<QVariant(int type, const QUrl& url)>;

// html: the filtered page, UTF-8.
HelpPageLayout LayOutHelpPage(const std::string& html, const HelpResource& resource = {});

}  // namespace kestrelon::fuzz
