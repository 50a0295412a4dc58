#pragma once
// The update dialog: tells the user that a newer version of the calling
// program exists, shows the running and the offered version, opens the notes
// on the update and the update program in the browser, and carries the
// start-up check box.
//
// New_ fills it from an UpdateCheck that keeps an entry: the caption is
// AppTitle, every "*" of the message's design text is replaced by AppTitle
// (a "*" inside the title stays), the versions are shown in their text form.
// The two buttons open the entry's UpdateTextUrl and UpdateFileUrl; a button
// whose address is empty is disabled, and only http and https addresses are
// opened: any other address, or a browser that cannot be started, gives the
// warning "'<address>' は見つかりませんでした。" and the dialog stays open.
//
// "閉じる", Esc and the window's close box all just hide the dialog (reject),
// so the opener reads StartingChecked afterwards in every case.

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class UpdateCheck;

class UpdateInfoForm : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateInfoForm(QWidget* parent = nullptr);
    ~UpdateInfoForm() override;

    void New_(const UpdateCheck& Check);

    bool StartingChecked() const;
    void setStartingChecked(bool Value);

private:
    bool OpenUrl(const QString& Address);

    const UpdateCheck* m_check = nullptr;

    QLabel* InfoImage;
    QLabel* MessageLabel;
    QLabel* Label1;
    QLabel* ProductVersionLabel;
    QLabel* Label2;
    QLabel* LatestVersionLabel;
    QGroupBox* Frame1;
    QLabel* WabTextImage;
    QLabel* Label3;
    QPushButton* ShowUpdateTextButton;
    QGroupBox* Frame2;
    QLabel* DownloadSetupImage;
    QLabel* Label4;
    QPushButton* DownloadFileButton;
    QFrame* Line1;
    QCheckBox* StartingUpdateCheckedCheck;
    QPushButton* CloseButton;
};
