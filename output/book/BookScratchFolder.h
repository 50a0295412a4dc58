#pragma once
// The folder of the temporary files of one piece of the book's work (the
// parts of a PDF write, the workbook file being written, the run's picture
// file): "kel-book-" and six characters in the system's temporary folder.
// The work holds it (a lock on the folder) from its creation until it ends,
// when the folder goes with everything in it. A folder of that name that no
// one holds was left by work that was killed: every new folder's creation
// first removes such folders of the user's, so that what a killed run left
// lasts only until the next run.

#include <QString>

class BookScratchFolder
{
public:
    // Makes the folder; IsValid is false when it cannot be made.
    BookScratchFolder();
    // Removes the folder with its files.
    ~BookScratchFolder();
    BookScratchFolder(const BookScratchFolder&) = delete;
    BookScratchFolder& operator=(const BookScratchFolder&) = delete;

    bool IsValid() const { return m_fd >= 0; }
    QString Path() const { return m_path; }
    // The path of a file in the folder.
    QString FilePath(const QString& Name) const;

    // Removes the folders of this kind in the temporary folder that no one
    // holds.
    static void RemoveLeftOvers();

private:
    QString m_path;
    int m_fd = -1;
};
