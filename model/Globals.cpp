#include "model/Globals.h"

ClsAnkenData* SelectAnken = nullptr;

int Err_GetSaveImageRefPath = 0;
