#pragma once
// The program's shared state, declared in one place so that what is shared is seen at once.
#include "model/AnkenData.h"

// The record of the open project: set before any window of a project opens, and kept until
// the next project opens.
extern ClsAnkenData* SelectAnken;
