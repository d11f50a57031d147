#pragma once
// The run-time library's Exception: a message in wide text. Failures of the database
// engine and other reported errors are raised as this family.
#include "platform/vcl/UnicodeString.h"

#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const UnicodeString& message)
        : std::runtime_error(message.toStdString()), Message(message)
    {
    }

    UnicodeString Message;
};
