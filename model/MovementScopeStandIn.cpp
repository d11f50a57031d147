/*
 * Defines the single MovementScope object that its header declares extern.
 */
#include "model/MovementScopeStandIn.h"

MovementScopeStandIn MovementScope;
