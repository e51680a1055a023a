#pragma once
// The status callback of the schema upgrade: receives one progress text.
#include <QString>
#include <functional>

using TDBUpdateStatusMsg = std::function<void(const QString& aMsg)>;
