#include "core/UiMessages.h"

#include <QtGlobal>

namespace {

TShowMessageHandler& Handler()
{
    static TShowMessageHandler handler;
    return handler;
}

}  // namespace

void ShowMessageText(const QString& aText)
{
    if (Handler())
        Handler()(aText);
    else
        qWarning("%s", qUtf8Printable(aText));
}

TShowMessageHandler SetShowMessageHandler(TShowMessageHandler aHandler)
{
    TShowMessageHandler previous = std::move(Handler());
    Handler() = std::move(aHandler);
    return previous;
}
