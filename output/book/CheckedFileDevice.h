#pragma once
// A file written through a QIODevice in which every write is checked, for
// the writers that do not tell a failed write from a good one (Qt's PDF
// engine, qpdf). The first write that fails (a full disk, a file that may
// not grow further) makes every later write fail too, and the file counts as
// written only when all of it reached the disk: Finish closes the file and
// checks that it holds exactly the bytes written.
//
// Write only, unbuffered, sequential. A writer that closes the device itself
// (Qt's PDF engine does) leaves the same checks to Finish.

#include <QIODevice>
#include <QString>

class CheckedFileDevice final : public QIODevice
{
public:
    CheckedFileDevice() = default;
    ~CheckedFileDevice() override;
    CheckedFileDevice(const CheckedFileDevice&) = delete;
    CheckedFileDevice& operator=(const CheckedFileDevice&) = delete;

    // Creates the file Path, or empties it; false (with ErrorText) when it
    // cannot be made.
    bool Create(const QString& Path);
    // Creates a new file of a name of its own beside Target: "~~~", Target's
    // file name, "." and six characters.
    bool CreateBeside(const QString& Target);
    // The file being written.
    QString Path() const { return m_path; }
    // Closes the file; true when every write went through and the file
    // holds exactly the bytes written.
    bool Finish();
    // Why the file is not written ("" while it is): a full disk (or a file
    // that may not grow) as "ディスクの空き領域が不足しているため、'<file>'
    // に書き込めません。", any other failure as "'<file>' に書き込めません。"
    // and the system's reason.
    QString ErrorText() const;
    qint64 Written() const { return m_written; }

    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override;

private:
    bool opened(int Fd, const QString& Path);
    void closeFile();

    QString m_path;
    int m_fd = -1;
    qint64 m_written = 0;
    // The first failure: an errno value, or -1 for a file that does not hold
    // what was written.
    int m_error = 0;
    qint64 m_size = -1;
};
