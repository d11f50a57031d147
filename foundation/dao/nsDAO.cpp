/*
 * Keeps shared databases and the engine together: destroying an entry closes its database, so
 * dropping one from the list is enough to close it.
 */
#include "foundation/dao/nsDAO.h"

#include <algorithm>

nsDaoDef::DataBaseCtrl::~DataBaseCtrl()
{
    try {
        if (DataBase)
            DataBase->Close();
    } catch (...) {
        // Closing on the way out reports nothing.
    }
    IsOpen = false;
    DataBase.reset();
}

nsDAO::nsDAO() = default;

nsDAO::~nsDAO()
{
    // Entries close their databases before this holder lets go of its engine.
    DataBases.clear();
    Engine.reset();
}

void nsDAO::DeleteDataBase(nsDaoDef::DataBaseCtrl* entry)
{
    const auto found = std::find_if(DataBases.begin(), DataBases.end(),
                                     [entry](const std::unique_ptr<nsDaoDef::DataBaseCtrl>& e) { return e.get() == entry; });
    if (found != DataBases.end())
        DataBases.erase(found);
}
