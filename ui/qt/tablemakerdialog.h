#pragma once
// TableMakerDialog: the window that makes a quiz from a table (tablemaker.h) as a
// Qt dialog. The table as read stands at the top; beside the choices below it, the
// sample questions and what was changed, drawn anew at every edit.
//
// Objects carry names for the tests: "table", "title", "subject", "firstrow",
// "categories", "edited", "question", "explanation", "none", "default", "pass",
// "samples", "save" and "cancel".

#include "tablemaker.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

namespace kestrelon {

class TableMakerDialog : public QDialog {
    Q_OBJECT

public:
    TableMakerDialog(TableMaker& maker, QWidget* parent = nullptr);

private:
    // Shows the model's choices in the boxes; editing stays where it is.
    void display();
    void showSamples();

    TableMaker& m_maker;
    bool m_displaying = false;
    QPlainTextEdit* m_table = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_subject = nullptr;
    QCheckBox* m_firstRow = nullptr;
    QListWidget* m_categories = nullptr;
    QComboBox* m_edited = nullptr;
    QLineEdit* m_question = nullptr;
    QLineEdit* m_explanation = nullptr;
    QCheckBox* m_none = nullptr;
    QComboBox* m_default = nullptr;
    QSpinBox* m_pass = nullptr;
    QPlainTextEdit* m_samples = nullptr;
};

}  // namespace kestrelon
