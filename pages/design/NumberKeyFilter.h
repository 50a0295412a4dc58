#pragma once
// The key filter of a number field of the design-conditions page: every
// typed character of the line edit passes modUtilityControl::NumberKeyPress
// with the field's format ("-#0.0" admits a sign and one decimal,
// "#,##0.000" no sign and three decimals); a refused key is dropped.

#include <QObject>
#include <QString>

class QLineEdit;

class NumberKeyFilter : public QObject
{
public:
    // Installs itself on Box (owned by it).
    NumberKeyFilter(QLineEdit* Box, const QString& Format);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QLineEdit* m_box;
    QString m_format;
};
