#pragma once
// The history column dialog now lives with the movement forms whose grids it lays out;
// this header stays only until the main window includes it from there.
#include "movements/ShipmentListSettingFrm.h"
