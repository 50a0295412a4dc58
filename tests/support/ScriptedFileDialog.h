#pragma once
// A file-dialog service for tests: answers the open and save dialogs from a
// script in order (a file name, or "" for Cancel) and records every request.
// Installs itself for its lifetime; when the script runs out the answer is
// Cancel.

#include "app/FileDialogService.h"

#include <QStringList>

class ScriptedFileDialog final : public FileDialogService
{
public:
    struct Asked
    {
        bool Save;
        Request Req;
    };

    ScriptedFileDialog() : m_previous(&FileDialogService::Current()) { FileDialogService::SetCurrent(this); }
    ~ScriptedFileDialog() override { FileDialogService::SetCurrent(nullptr); }

    // Queues answers: a file name chooses it, "" cancels. FilterIndex is
    // the filter reported with the next answers.
    void Answer(const QStringList& Files) { m_script << Files; }
    int FilterIndexAnswer = 0;

    Result GetOpenFileName(QWidget*, const Request& R) override { return answer(false, R); }
    Result GetSaveFileName(QWidget*, const Request& R) override { return answer(true, R); }

    QList<Asked> Requests;

private:
    Result answer(bool save, const Request& r)
    {
        Requests << Asked{save, r};
        Result result;
        if (m_script.isEmpty())
            return result;
        const QString file = m_script.takeFirst();
        result.Accepted = !file.isEmpty();
        result.FileName = file;
        result.FilterIndex = FilterIndexAnswer;
        return result;
    }

    QStringList m_script;
    FileDialogService* m_previous;
};
