#pragma once
// The small dialogs of the set-goods commands, made for one test and named by their
// globals as the program's form list names them.
#include "movements/AddSetFrm.h"
#include "movements/CellNumFrm.h"
#include "movements/DiagramFrm.h"
#include "movements/DivideNumFrm.h"
#include "movements/SetMethodFrm.h"
#include "tests/support/ScopedGlobal.h"

namespace warehousing_testing {

struct SetGoodsDialogs {
    TSetMethodForm setMethod;
    TAddSetForm addSet;
    TCellNumForm cellNum;
    TDiagramForm diagram;
    TDivideNumForm divideNum;
    testing_support::ScopedGlobal<TSetMethodForm*> setMethodGlobal{SetMethodForm, &setMethod};
    testing_support::ScopedGlobal<TAddSetForm*> addSetGlobal{AddSetForm, &addSet};
    testing_support::ScopedGlobal<TCellNumForm*> cellNumGlobal{CellNumForm, &cellNum};
    testing_support::ScopedGlobal<TDiagramForm*> diagramGlobal{DiagramForm, &diagram};
    testing_support::ScopedGlobal<TDivideNumForm*> divideNumGlobal{DivideNumForm, &divideNum};
};

} // namespace warehousing_testing
