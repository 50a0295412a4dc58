#pragma once
// The about box "バージョン情報": the program's picture, its product name
// and full version ("Version 4.10.0001": the minor version in two digits,
// the revision in four) and its legal notice; closed with OK. Help context
// 90. Its button "第三者のソフトウェアとデータについて" shows the notices of
// the libraries and data the program carries (THIRD-PARTY-NOTICES.txt of
// the program folder, beside the folder "licenses" of their licence texts)
// in a window of its own; a notices file that is missing or cannot be read
// is said so, named.

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout final : public QDialog
{
public:
    // ProgramFolder holds the notices; empty: the folder of the program.
    explicit frmAbout(QWidget* Owner = nullptr, const QString& ProgramFolder = QString());

    // The two lines of lblAppName.
    static QString AppNameText(const QString& ProductName, int Major, int Minor, int Revision);
    static QString NoticesFileName() { return QStringLiteral("THIRD-PARTY-NOTICES.txt"); }
    QLabel* AppNameLabel() const { return lblAppName; }
    QString NoticesFilePath() const;

private:
    void cmdNotices_Click();

    QLabel* lblAppName;
    QString m_programFolder;
};
