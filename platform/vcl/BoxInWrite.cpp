#include "platform/vcl/BoxInWrite.h"

#include "platform/vcl/FailureReasons.h"

#include <utility>

namespace vcl {

namespace {

WriteOpenQuestion& OpenQuestion()
{
    static WriteOpenQuestion question;
    return question;
}

BoxInWriteNotice& Notice()
{
    static BoxInWriteNotice notice;
    return notice;
}

} // namespace

WriteOpenQuestion SetWriteOpenQuestion(WriteOpenQuestion question)
{
    return std::exchange(OpenQuestion(), std::move(question));
}

BoxInWriteNotice SetBoxInWriteNotice(BoxInWriteNotice notice)
{
    return std::exchange(Notice(), std::move(notice));
}

void CheckNoWriteOpen(const UnicodeString& what)
{
    // Copies: the notice may show a box of its own or replace itself.
    const WriteOpenQuestion question = OpenQuestion();
    if (!question || !question())
        return;
    if (const BoxInWriteNotice notice = Notice()) {
        notice(what);
        return;
    }
    // Only written down, never the reason a failure box tells: the box itself is no failure.
    LogNote(QStringLiteral("a box shown while a transaction of the project is open: ") + what);
}

} // namespace vcl
