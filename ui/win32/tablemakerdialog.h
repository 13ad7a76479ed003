#pragma once
// The window that makes a quiz from a table (tablemaker.h) as a plain Win32
// dialog, built in memory: the table as read at the top; the choices on the left
// below it, the sample questions and what was changed on the right, drawn anew at
// every edit; Save Quiz… and Cancel. The columns asked about are the selected
// items of a multiple-selection list.

#include "tablemaker.h"

#include <windows.h>

namespace kestrelon::win32 {

enum TableMakerId : int {
    kMakerTableLabel = 3001,
    kMakerTable,
    kMakerTitleLabel,
    kMakerTitle,
    kMakerSubjectLabel,
    kMakerSubject,
    kMakerFirstRow,
    kMakerCategoriesLabel,
    kMakerCategories,
    kMakerEditedLabel,
    kMakerEdited,
    kMakerQuestionLabel,
    kMakerQuestion,
    kMakerExplanationLabel,
    kMakerExplanation,
    kMakerNone,
    kMakerDefaultLabel,
    kMakerDefault,
    kMakerPassLabel,
    kMakerPass,
    kMakerSamplesLabel,
    kMakerSamples,
};

// Shows the dialog on maker, modal over owner; true when the teacher chose Save.
bool ShowTableMaker(TableMaker& maker, HWND owner);

}  // namespace kestrelon::win32
