#pragma once
// A face's real platform whose dialogs, boxes and help viewer are the records' (the
// shared RecordingPlatform): a test answers the dialogs and reads what was told,
// while the settings, the folders and the face's own windows stay real.

#include "recordingplatform.h"

namespace kestrelon {

template <class Real>
class RecordedDialogs : public Real {
public:
    using Real::Real;

    RecordingPlatform record;

    Text openFileDialog(const Text& title, const Text& filter, const Text& directory) override
    {
        return record.openFileDialog(title, filter, directory);
    }
    Text saveFileDialog(const Text& title, const Text& filter, const Text& directory, const Text& name) override
    {
        return record.saveFileDialog(title, filter, directory, name);
    }
    void showMessage(const Text& text, MessageIcon icon, const Text& detail) override
    {
        record.showMessage(text, icon, detail);
    }
    void showExplanation(const Text& heading, const Text& explanation) override
    {
        record.showExplanation(heading, explanation);
    }
    HelpViewer& helpViewer() override { return record; }
};

}  // namespace kestrelon
