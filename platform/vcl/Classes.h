#pragma once
// VCL's plain event: a handler told only which object sent it.
#include <functional>

class QObject;

using TNotifyEvent = std::function<void(QObject* Sender)>;
