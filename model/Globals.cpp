#include "model/Globals.h"

ClsAnkenData* SelectAnken = nullptr;
