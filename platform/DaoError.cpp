#include "platform/DaoError.h"

#include <QHash>

#include <cerrno>
#include <cstring>

namespace {

const QHash<int, QString>& descriptions()
{
    static const QHash<int, QString> texts = {
        {DaoErr::Overflow, QStringLiteral("オーバーフローしました。")},
        {DaoErr::TypeMismatch, QStringLiteral("型が一致しません。")},
        {DaoErr::ObjectNotSet, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。")},
        {DaoErr::InvalidUseOfNull, QStringLiteral("Null の使い方が不正です。")},
        {DaoErr::InvalidArgument, QStringLiteral("引数が無効です。")},
        {DaoErr::TableExists, QStringLiteral("テーブル '|' は既に存在します。")},
        {DaoErr::NoCurrentIndex, QStringLiteral("カレント インデックスが設定されていないため、操作は無効です。")},
        {DaoErr::UpdateWithoutEdit, QStringLiteral("AddNew または Edit を使用せずに Update または CancelUpdate を使用しました。")},
        {DaoErr::NoCurrentRecord, QStringLiteral("カレント レコードがありません。")},
        {DaoErr::DuplicateKey,
         QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、テーブルを変更できませんでした。")},
        {DaoErr::FileNotFound, QStringLiteral("ファイル '|' が見つかりませんでした。")},
        {DaoErr::DiskFull, QStringLiteral("ディスクの空き領域が不足しているため、'|' に書き込めません。")},
        {DaoErr::ReadOnly, QStringLiteral("データベースまたはオブジェクトが読み取り専用なので、更新できません。")},
        {DaoErr::InvalidPath, QStringLiteral("'|' は正しいパスではありません。")},
        {DaoErr::FileInUse, QStringLiteral("'|' を使用できません。ファイルは既に使用されています。")},
        {DaoErr::NotADatabase, QStringLiteral("データベース '|' を開けません。データベースとして認識できないか、ファイルが破損しています。")},
        {DaoErr::CannotOpenFile,
         QStringLiteral("ファイル '|' を開けません。既に他のユーザーによって排他的に開かれているか、データを表示するためのアクセス権がありません。")},
        {DaoErr::NullInIndex, QStringLiteral("インデックスまたは主キーには Null 値を使用できません。")},
        {DaoErr::InvalidName, QStringLiteral("'|' は正しい名前ではありません。")},
        {DaoErr::NotAValidBookmark, QStringLiteral("ブックマークが正しくありません。")},
        {DaoErr::FieldTooSmall, QStringLiteral("フィールドが小さすぎるため、追加しようとしたデータを格納できません。")},
        {DaoErr::FieldNotUpdatable, QStringLiteral("フィールドを更新できません。")},
        {DaoErr::RecordDeleted, QStringLiteral("レコードは削除されています。")},
        {DaoErr::DuplicateField, QStringLiteral("フィールド '|' は 2 回以上定義できません。")},
        {DaoErr::DatabaseExists, QStringLiteral("データベース '|' は既に存在します。")},
        {DaoErr::TableInUse, QStringLiteral("テーブル '|' は使用中のため、ロックできませんでした。")},
        {DaoErr::InvalidOperation, QStringLiteral("操作が無効です。")},
        {DaoErr::InvalidFieldType, QStringLiteral("フィールドのデータ型が正しくありません。")},
        {DaoErr::NoFieldDefined, QStringLiteral("フィールドが定義されていないため、TableDef または Index を追加できません。")},
        {DaoErr::ItemNotFound, QStringLiteral("コレクションにアイテムが見つかりません。")},
        {DaoErr::PrimaryKeyExists, QStringLiteral("主キーは既に存在します。")},
        {DaoErr::IndexExists, QStringLiteral("インデックス '|' は既に存在します。")},
        {DaoErr::NullNotAllowed, QStringLiteral("フィールド '|' の値要求プロパティが True に設定されているため、Null 値を入力できません。")},
        {DaoErr::ZeroLengthNotAllowed, QStringLiteral("フィールド '|' には長さ 0 の文字列を入力できません。")},
        {DaoErr::NumericOverflow, QStringLiteral("数値フィールドでオーバーフローが発生しました。")},
        {DaoErr::ObjectInvalid, QStringLiteral("オブジェクトが無効か、既に設定されていません。")},
        {DaoErr::ConversionError, QStringLiteral("データ型変換エラーです。")},
        {DaoErr::NotAnIndex, QStringLiteral("'|' はこのテーブルのインデックスではありません。")},
        {DaoErr::EngineFailure, QStringLiteral("データベース エンジンのエラーです。")},
    };
    return texts;
}

std::string whatText(int number, const QString& description)
{
    return QStringLiteral("%1 (%2)").arg(description).arg(number).toStdString();
}

} // namespace

DaoError::DaoError(int number, const QString& description)
    : std::runtime_error(whatText(number, description)), number_(number), description_(description)
{
}

DaoError DaoError::Standard(int number, const QString& argument)
{
    QString text = StandardDescription(number);
    text.replace(QLatin1Char('|'), argument);
    return DaoError(number, text);
}

QString DaoError::StandardDescription(int number)
{
    const auto& texts = descriptions();
    const auto it = texts.constFind(number);
    if (it != texts.constEnd())
        return *it;
    return QStringLiteral("エラー %1").arg(number);
}

void DaoError::Raise(int number)
{
    throw Standard(number);
}

void DaoError::Raise(int number, const QString& argument)
{
    throw Standard(number, argument);
}

void DaoError::RaiseWriteFailure(const QString& fileName, int code)
{
    if (code == ENOSPC || code == EDQUOT || code == EFBIG)
        Raise(DaoErr::DiskFull, fileName);
    throw DaoError(-1, QStringLiteral("'%1' に書き込めません。%2").arg(fileName, QString::fromLocal8Bit(std::strerror(code))));
}
