/*
 * Rethrows a stored exception so that typed catch clauses can turn it into message text.
 */
#include "app/modErrorText.h"

#include "platform/DaoError.h"

#include <new>
#include <stdexcept>

namespace modErrorText {

QString ErrorText(const std::exception_ptr& Error)
{
    int number = -1;
    QString description;
    try {
        // Error must hold an exception: rethrowing a null exception_ptr is undefined behaviour.
        std::rethrow_exception(Error);
    } catch (const DaoError& e) {
        number = e.Number();
        description = e.Description();
    } catch (const std::bad_alloc&) {
        number = 7;
        description = QStringLiteral("メモリが不足しています。");
    } catch (const std::exception& e) {
        description = QString::fromUtf8(e.what());
    } catch (...) {
        description = QStringLiteral("予期しないエラーが発生しました。");
    }
    // Running out of memory sets 7, so its text ends in " (7)"; the initial -1 adds nothing.
    if (number > 0)
        return description + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')');
    return description;
}

} // namespace modErrorText
