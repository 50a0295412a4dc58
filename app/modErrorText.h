#pragma once
// The text of an unexpected error as the program's messages show it: the
// description followed by its number in parentheses (errors the program
// raises itself, with a negative number or none, show the description
// alone).

#include <QString>

#include <exception>

namespace modErrorText {

QString ErrorText(const std::exception_ptr& Error);

} // namespace modErrorText
