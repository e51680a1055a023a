#pragma once
// Messages that model code shows to the agent. The shell installs a handler
// that shows them in a message box; until then (and in tests that install
// none) they go to the warning log.
#include <QString>
#include <functional>

using TShowMessageHandler = std::function<void(const QString& aText)>;

void ShowMessageText(const QString& aText);
// Installs aHandler (an empty one restores the warning log) and returns the
// handler that was installed before.
TShowMessageHandler SetShowMessageHandler(TShowMessageHandler aHandler);
