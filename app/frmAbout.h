#pragma once
// The about box "バージョン情報": the program's picture, its product name
// and full version ("Version 4.10.0001": the minor version in two digits,
// the revision in four) and its legal notice; closed with OK. Help context
// 90.

#include <QDialog>

class QLabel;

class frmAbout final : public QDialog
{
public:
    explicit frmAbout(QWidget* Owner = nullptr);

    // The two lines of lblAppName.
    static QString AppNameText(const QString& ProductName, int Major, int Minor, int Revision);
    QLabel* AppNameLabel() const { return lblAppName; }

private:
    QLabel* lblAppName;
};
