#pragma once
// Which control a key press is routed to, for a previewing form's handlers.
class QWidget;

namespace vcl {

// The control whose key press is on its route, as a previewing form's handlers see VCL's
// active control; null outside a route.
QWidget* KeyWidgetInRoute();

} // namespace vcl
