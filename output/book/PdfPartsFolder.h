#pragma once
// The folder of the parts of one PDF write: "kel-pdf-" and six characters in
// the system's temporary folder. The write holds it (a lock on the folder)
// from its creation until it ends, when the folder goes with everything in
// it. A folder of that name that no write holds was left by a write that was
// killed: every new folder's creation first removes such folders of the
// user's, so that what a killed write left lasts only until the next write.

#include <QString>

class PdfPartsFolder
{
public:
    // Makes the folder; IsValid is false when it cannot be made.
    PdfPartsFolder();
    // Removes the folder with its files.
    ~PdfPartsFolder();
    PdfPartsFolder(const PdfPartsFolder&) = delete;
    PdfPartsFolder& operator=(const PdfPartsFolder&) = delete;

    bool IsValid() const { return m_fd >= 0; }
    QString Path() const { return m_path; }
    // The path of a file in the folder.
    QString FilePath(const QString& Name) const;

    // Removes the folders of parts in the temporary folder that no write
    // holds.
    static void RemoveLeftOvers();

private:
    QString m_path;
    int m_fd = -1;
};
