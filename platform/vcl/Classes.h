#pragma once
// VCL's plain event: a handler told only which object sent it.
#include "platform/vcl/Handler.h"

class QObject;

using TNotifyEvent = vcl::Handler<void(QObject* Sender)>;
